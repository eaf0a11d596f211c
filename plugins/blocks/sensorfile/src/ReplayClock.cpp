/*
 * Works out for each replayed row how long to wait, whether to output it, and how far the replay
 * time in _time moves on. next() picks the tick or the frame reading of the stamp, and both build
 * on the state left by the row before. restart() must come before a replay from the beginning.
 */
#include "Weft/Blocks/SensorFile/ReplayClock.h"

#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

// The frame counter is 16 bits wide: the count after its last value is one step.
constexpr std::int32_t kLastFrameCount = 65535;

} // namespace

std::int64_t ReplayClock::wholeMs(double ms)
{
    // Written as a negation so that NaN also gives 0.
    if (!(ms > 0.0))
        return 0;
    // As a double the limit rounds up to 2^63, which does not fit, so equality has to be held too.
    if (ms >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(ms);
}

std::int32_t ReplayClock::frameCount(double stamp)
{
    // Cut toward zero; a stamp beyond 32 bits is held at the nearest end.
    if (std::isnan(stamp))
        return 0;
    if (stamp >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (stamp <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(stamp);
}

bool ReplayClock::stepFrame(double stamp, std::int64_t& step)
{
    const std::int32_t count = frameCount(stamp);
    const std::int64_t difference = static_cast<std::int64_t>(count) - _lastFrame;
    // A count below the last one is refused and leaves _lastFrame as it was.
    if (difference < 0)
        return false;
    // -1 marks a start, so a recording that begins at 1000 takes one step, not 1001.
    step = _lastFrame == -1 ? 1 : difference;
    // After 65535 the mark is set again, so the following 0 is one step.
    _lastFrame = count == kLastFrameCount ? -1 : count;
    return true;
}

void ReplayClock::restart()
{
    _time = 0.0;
    _lastFrame = -1;
}

ReplayClock::Tick ReplayClock::next(const Settings& settings, double stamp)
{
    const double frequency = settings.frequency > 0.0 ? settings.frequency : sDefaultFrequency;
    if (settings.mode == Ticks)
        return byTicks(frequency, settings.fileTimeStamp, settings.sampleDelayMs, stamp);
    return byFrame(frequency, settings.fileTimeStamp, settings.sampleDelayMs, stamp);
}

ReplayClock::Tick ReplayClock::byFrame(double frequency, bool fileTimeStamp, int delayMs,
                                       double stamp)
{
    Tick tick;
    if (!fileTimeStamp)
    {
        tick.waitMs = delayMs;
        _time += delayMs > 0 ? delayMs / 1000.0 : 1.0 / frequency;
        _lastFrame = 0;
        return tick;
    }
    std::int64_t step = 0;
    if (!stepFrame(stamp, step))
    {
        tick.output = false;
        return tick;
    }
    // At 100 Hz, 2 steps wait 20 ms and add 0.02 s.
    tick.waitMs = wholeMs(1000.0 / frequency * static_cast<double>(step));
    _time += static_cast<double>(step) / frequency;
    return tick;
}

ReplayClock::Tick ReplayClock::byTicks(double frequency, bool fileTimeStamp, int delayMs,
                                       double stamp)
{
    Tick tick;
    const double previous = _time;
    if (fileTimeStamp)
    {
        const double difference = stamp - previous;
        // A stamp is followed when it lies less than 10 s ahead. Otherwise the tick reports it as
        // off, and time moves by the delay, or by one period if the delay is below 1 ms.
        if (difference > 0.0 && difference < 10.0)
        {
            _time = stamp;
            tick.waitMs = wholeMs((stamp - previous) * 1000.0);
            return tick;
        }
        tick.fileTimeStampOff = true;
        tick.waitMs = delayMs;
        _time = delayMs >= 1 ? previous + delayMs / 1000.0 : previous + 1.0 / frequency;
        return tick;
    }
    _time = previous + delayMs / 1000.0;
    tick.waitMs = wholeMs((_time - previous) * 1000.0);
    return tick;
}

} // namespace Blocks
} // namespace Weft
