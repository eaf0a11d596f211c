#include "Weft/Blocks/Flow/FilterTimeSequencer.h"

#include "Weft/Core/PositiveValidator.h"
#include "Weft/Core/TimeSource.h"

#include <cmath>
#include <cstdint>

namespace Weft
{
namespace Blocks
{

FilterTimeSequencer::FilterTimeSequencer(const std::string& name)
    : Filter(name, true), _tick("tick", this), _out("out", this), _clear("Clear", &properties()),
      _maxSleepMs("maxSleepMs", &properties())
{
    _out.data().setZero(1, 1);
    _maxSleepMs.set(100);
    // At 0 the slices would never end the wait.
    _maxSleepMs.setValidator(Core::PositiveValidator<int>::validator());
    _clear.setCallback(Core::AbstractProperty::ChangeCallback(this, &FilterTimeSequencer::onClear));
}

void FilterTimeSequencer::wait(double delta, int maxSleepMs)
{
    Core::TimeSource& clock = Core::TimeSource::current();
    double remaining = delta * 1000.0 - 1.0;
    const double slice = maxSleepMs;
    while (slice < remaining && _previousTick != sNoTick)
    {
        if (!clock.sleepMs(maxSleepMs, getManager()))
            return;
        remaining -= slice;
    }
    // remaining is below the slice here, so it fits 64 bits.
    if (_previousTick != sNoTick)
        clock.sleepMs(static_cast<std::int64_t>(std::trunc(remaining)), getManager());
}

void FilterTimeSequencer::processData()
{
    if (!_tick.updateData())
        return;
    const CvxMatrixXd& tick = _tick.data(true);
    if (tick.size() == 0)
        return;
    const double value = tick.data()[0];
    const int maxSleepMs = _maxSleepMs.get();
    const double delta = _previousTick == sNoTick ? 0.0 : value - _previousTick;
    // A NaN gap is no gap.
    if (delta > 0.0)
        wait(delta, maxSleepMs);
    _out.data().setConstant(1, 1, delta);
    _out.flush(value);
    _previousTick = value;
}

} // namespace Blocks
} // namespace Weft
