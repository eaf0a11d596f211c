#include "Weft/Blocks/SignalProcessing/FilterInvGain.h"

namespace Weft
{
namespace Blocks
{

FilterInvGain::FilterInvGain(const std::string& name)
    : Filter(name, true), _input("input", this), _output("output", this),
      _invGain("invGain", &properties())
{
    _invGain.set(1.0);
}

void FilterInvGain::processData()
{
    if (!_input.updateData())
        return;
    const CvxMatrixXd& value = _input.data(true);
    // A divisor of 0 is allowed: IEEE division gives infinities and NaN.
    _output.data() = value / _invGain.get();
    _output.flush();
}

} // namespace Blocks
} // namespace Weft
