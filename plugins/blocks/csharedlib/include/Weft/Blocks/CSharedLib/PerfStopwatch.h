// Times one call of a user's step function on the monotonic clock, to the
// clock's own resolution (a fast call must not read as zero).
#pragma once

#include <chrono>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

class PerfStopwatch
{
public:
    void start() { _start = Clock::now(); }
    double elapsedSeconds() const
    {
        return std::chrono::duration<double>(Clock::now() - _start).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point _start = Clock::now();
};

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
