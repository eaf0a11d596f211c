#include "Weft/Blocks/SignalProcessing/PeriodicWaveform.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

double PeriodicWaveform::value(int shape, double period, double amplitude, double offset) const
{
    switch (shape)
    {
    case Triangular:
        return offset + amplitude * (2.0 * _phase / period - 1.0);
    case Rectangular:
        return 2.0 * _phase <= period ? offset + amplitude : offset - amplitude;
    case Continuous:
        return offset;
    default:
        return offset + amplitude * std::sin(2.0 * (4.0 * std::atan(1.0)) * _phase / period);
    }
}

void PeriodicWaveform::advance(double step, double period)
{
    _phase += step;
    _clock += step;
    if (period <= _phase)
        _phase = std::fmod(_phase, period);
}

} // namespace Blocks
} // namespace Weft
