#include "Weft/Blocks/SignalProcessing/FilterGain.h"

namespace Weft
{
namespace Blocks
{

FilterGain::FilterGain(const std::string& name)
    : Filter(name, true), _input("input", this), _output("output", this),
      _gain("Gain", &properties())
{
    _gain.set(1.0);
}

void FilterGain::processData()
{
    if (!_input.updateData())
        return;
    const double when = _input.getWhen();
    const CvxMatrixXd& value = _input.data(true);
    _output.data() = _gain.get() * value;
    _output.flush(when);
}

} // namespace Blocks
} // namespace Weft
