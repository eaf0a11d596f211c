// The waits and the time of day that device code uses, replaceable
// process-wide so that tests run device procedures on simulated time.
// Device code never sleeps or reads the clock any other way.
#pragma once

#include <Poco/DateTime.h>
#include <Poco/Timestamp.h>

#include <functional>

namespace Poco
{
namespace DeviceIO
{

// Replaces a process-wide function for its lifetime and restores the one it
// replaced. Scopes end in the reverse order of their start.
template <class Function> class ScopedReplacement
{
public:
    using Exchange = Function (*)(Function);

    ScopedReplacement(Exchange exchange, Function replacement)
        : _exchange(exchange), _previous(exchange(std::move(replacement)))
    {
    }
    ~ScopedReplacement() { _exchange(std::move(_previous)); }
    ScopedReplacement(const ScopedReplacement&) = delete;
    ScopedReplacement& operator=(const ScopedReplacement&) = delete;

private:
    Exchange _exchange;
    Function _previous;
};

class Sleeper
{
public:
    using Function = std::function<void(long milliseconds)>;

    // Waits as the current function does; Poco::Thread::sleep unless replaced.
    static void sleep(long milliseconds);
    // Installs a function (an empty one restores the default); returns the one it replaced.
    static Function exchange(Function sleep);

    class Scope : public ScopedReplacement<Function>
    {
    public:
        explicit Scope(Function sleep) : ScopedReplacement(&Sleeper::exchange, std::move(sleep)) {}
    };
};

class Clock
{
public:
    using Function = std::function<Poco::Timestamp()>;

    // Now, in UTC; the system's time unless replaced.
    static Poco::Timestamp now();
    static Poco::DateTime utcNow() { return Poco::DateTime(now()); }
    // Installs a function (an empty one restores the default); returns the one it replaced.
    static Function exchange(Function now);

    class Scope : public ScopedReplacement<Function>
    {
    public:
        explicit Scope(Function now) : ScopedReplacement(&Clock::exchange, std::move(now)) {}
    };
};

} // namespace DeviceIO
} // namespace Poco
