// Holds a buffer strategy's mutex for a scope, trying it a bounded number of
// times before sleeping on it. Producer and consumer hold that mutex only to
// copy one value, so a short spin nearly always gets it; sleeping on it costs
// both threads a system call and the sleeper a trip through the scheduler.
#pragma once

#include "Util/System/CpuRelax.h"

#include <Poco/Mutex.h>

namespace Weft
{
namespace Core
{

class SpinningLock
{
public:
    // Chosen with bench/FlowBench: two flows at period 0, consumer passes/s.
    static constexpr int kTries = 512;

    explicit SpinningLock(Poco::FastMutex& mutex) : _mutex(mutex)
    {
        for (int i = 0; i < kTries; ++i)
        {
            if (_mutex.tryLock())
                return;
            Util::System::cpuRelax();
        }
        _mutex.lock();
    }
    ~SpinningLock() { _mutex.unlock(); }

    SpinningLock(const SpinningLock&) = delete;
    SpinningLock& operator=(const SpinningLock&) = delete;

private:
    Poco::FastMutex& _mutex;
};

} // namespace Core
} // namespace Weft
