/*
 * Gathers 1x3 samples while Calibrating is true, then runs one calibration over them all at the
 * first update after it turns false.
 */
#include "Weft/Blocks/Calibration/FilterMerayo.h"

namespace Weft
{
namespace Blocks
{

FilterMerayo::FilterMerayo(const std::string& name)
    : Filter(name, true), _outputs(this), _input("in", this),
      _calibrating("Calibrating", &properties()), _settings(properties(), true)
{
    _calibrating.set(false);
    // A flow file never starts a collection.
    _calibrating.setSerializable(false);
}

void FilterMerayo::processData()
{
    if (_calibrating.get())
    {
        if (!_input.updateData())
            return;
        const CvxMatrixXd& value = _input.data(true);
        _pendingDiagnostic = MerayoComputer::Collecting;
        // Each sample adds three values, so 600 stored values make 200 rows below.
        if (value.rows() == 1 && value.cols() == 3)
            _samples.insert(_samples.end(), value.data(), value.data() + 3);
        return;
    }
    if (_samples.empty())
        return;
    const CvxMatrixXd samples = Eigen::Map<const CvxMatrixXd>(
        _samples.data(), static_cast<Eigen::Index>(_samples.size() / 3), 3);
    _settings.load(_computer);
    _outputs.calibrate(_computer, samples);
    // Without this the next update would calibrate the same samples again, since only an empty
    // store stops it.
    _samples.clear();
}

} // namespace Blocks
} // namespace Weft
