/*
 * Calibrates each matrix of three-column samples on its own as it arrives, loading the settings
 * first so that property edits count from the next matrix.
 */
#include "Weft/Blocks/Calibration/FilterWindowMerayo.h"

namespace Weft
{
namespace Blocks
{

FilterWindowMerayo::FilterWindowMerayo(const std::string& name)
    : Filter(name, true), _outputs(this), _input("in", this), _settings(properties(), false)
{
}

void FilterWindowMerayo::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& samples = _input.data(true);
    if (samples.cols() != 3)
        return;
    _settings.load(_computer);
    _outputs.calibrate(_computer, samples);
}

} // namespace Blocks
} // namespace Weft
