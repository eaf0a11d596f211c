// The pause a replaying block takes before it outputs a row. A short pause is
// slept within the pass; a longer one is spread over passes, each sleeping at
// most sMaxSliceMs, so the flow (and whoever waits to lock it, such as a
// property set from the user interface) is never held for long. A stop of the
// flow ends the pause at once, and the row is not output.
#pragma once

#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/TimeSource.h"

#include <algorithm>
#include <cstdint>

namespace Weft
{
namespace Blocks
{

class PacedWait
{
public:
    static constexpr std::int64_t sMaxSliceMs = 50;

    enum class Result
    {
        Done,    // output the row now
        Waiting, // the pause goes on in the next pass
        Stopped  // the flow is stopping: drop the row
    };

    // Starts a pause of ms milliseconds and sleeps its first slice.
    Result begin(std::int64_t ms, Core::LayoutManager* flow)
    {
        _remainingMs = std::max<std::int64_t>(ms, 0);
        if (_remainingMs <= sMaxSliceMs)
        {
            const std::int64_t whole = _remainingMs;
            _remainingMs = 0;
            return Core::TimeSource::current().sleepMs(whole, flow) ? Result::Done
                                                                    : Result::Stopped;
        }
        return resume(flow);
    }

    // Sleeps the next slice of a pause under way.
    Result resume(Core::LayoutManager* flow)
    {
        const std::int64_t slice = std::min(_remainingMs, sMaxSliceMs);
        _remainingMs -= slice;
        if (!Core::TimeSource::current().sleepMs(slice, flow))
        {
            _remainingMs = 0;
            return Result::Stopped;
        }
        return _remainingMs == 0 ? Result::Done : Result::Waiting;
    }

    bool isWaiting() const { return _remainingMs > 0; }
    void cancel() { _remainingMs = 0; }

private:
    std::int64_t _remainingMs = 0;
};

} // namespace Blocks
} // namespace Weft
