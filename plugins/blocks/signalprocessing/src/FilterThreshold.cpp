#include "Weft/Blocks/SignalProcessing/FilterThreshold.h"

namespace Weft
{
namespace Blocks
{

FilterThreshold::FilterThreshold(const std::string& name)
    : Filter(name, true), _mode("Mode", &properties()), _threshold("Threshold", &properties()),
      _input("Input", this), _output("Output", this)
{
    _mode.addChoice("High Level");
    _mode.addChoice("Low Level");
    _mode.set(HighLevel);
    _threshold.set(0.0);
}

void FilterThreshold::processData()
{
    if (!_input.updateData())
        return;
    const double time = _input.getWhen();
    const CvxMatrixXd& input = _input.data(true);
    if (input.size() == 0)
        return;
    const double x = input.data()[0];
    const double threshold = _threshold.get();
    const bool level = _mode.get() == LowLevel ? x < threshold : x > threshold;
    _output.data() = CvxMatrixXd::Constant(1, 1, level ? 1.0 : 0.0);
    _output.flush(time);
}

} // namespace Blocks
} // namespace Weft
