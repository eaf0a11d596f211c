#include "Weft/Blocks/SignalProcessing/FilterFastFourierTransform.h"

namespace Weft
{
namespace Blocks
{

FilterFastFourierTransform::FilterFastFourierTransform(const std::string& name)
    : Filter(name, true), _pause("Pause", &properties()), _fftOut("fft", this),
      _powerSpectrum("powerSpectrum", this), _in("in", this)
{
    _pause.set(false);
}

void FilterFastFourierTransform::processData()
{
    double when = 0.0;
    if (!_fft.transformNext(_pause, _in, _fftOut.data(), _powerSpectrum.data(), when))
        return;
    _fftOut.flush(when);
    _powerSpectrum.flush(when);
}

} // namespace Blocks
} // namespace Weft
