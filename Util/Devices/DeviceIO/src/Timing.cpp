#include "Poco/DeviceIO/Timing.h"

#include <Poco/Thread.h>

#include <mutex>

namespace Poco
{
namespace DeviceIO
{
namespace
{

// One replaceable function; callers copy it under the lock and call it outside,
// so a slow sleep never holds up a replacement.
template <class Function> class Slot
{
public:
    explicit Slot(Function fallback) : _fallback(std::move(fallback)), _current(_fallback) {}

    Function get() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _current;
    }

    Function exchange(Function replacement)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        Function previous = std::move(_current);
        _current = replacement ? std::move(replacement) : _fallback;
        return previous;
    }

private:
    const Function _fallback;
    mutable std::mutex _mutex; // guards _current
    Function _current;
};

Slot<Sleeper::Function>& sleeperSlot()
{
    static Slot<Sleeper::Function> slot([](long milliseconds)
                                        { Poco::Thread::sleep(milliseconds); });
    return slot;
}

Slot<Clock::Function>& clockSlot()
{
    static Slot<Clock::Function> slot([] { return Poco::Timestamp(); });
    return slot;
}

} // namespace

void Sleeper::sleep(long milliseconds)
{
    sleeperSlot().get()(milliseconds);
}

Sleeper::Function Sleeper::exchange(Function sleep)
{
    return sleeperSlot().exchange(std::move(sleep));
}

Poco::Timestamp Clock::now()
{
    return clockSlot().get()();
}

Clock::Function Clock::exchange(Function now)
{
    return clockSlot().exchange(std::move(now));
}

} // namespace DeviceIO
} // namespace Poco
