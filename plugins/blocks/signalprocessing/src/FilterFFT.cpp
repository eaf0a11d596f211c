#include "Weft/Blocks/SignalProcessing/FilterFFT.h"

namespace Weft
{
namespace Blocks
{

FilterFFT::FilterFFT(const std::string& name)
    : Filter(name, true), _pause("Pause", &properties()), _out("out", this), _in("in", this)
{
    _pause.set(true);
}

void FilterFFT::processData()
{
    double when = 0.0;
    if (_fft.transformNext(_pause, _in, _work, _out.data(), when))
        _out.flush(when);
}

} // namespace Blocks
} // namespace Weft
