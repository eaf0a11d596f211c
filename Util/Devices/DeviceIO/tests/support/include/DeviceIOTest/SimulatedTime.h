// Simulated time for device tests: while it lives, device code sleeps without
// waiting, each sleep moves the simulated clock on, and the test sees every
// wait that was asked for. Safe to use from the device code's threads.
#pragma once

#include "Poco/DeviceIO/Timing.h"

#include <Poco/Timestamp.h>

#include <mutex>
#include <vector>

namespace DeviceIOTest
{

class SimulatedTime
{
public:
    // The clock starts at the given time (UTC).
    explicit SimulatedTime(Poco::Timestamp start = Poco::Timestamp::fromEpochTime(1767225600));
    SimulatedTime(const SimulatedTime&) = delete;
    SimulatedTime& operator=(const SimulatedTime&) = delete;

    Poco::Timestamp now() const;
    // Moves the clock on without a sleep, as time passing elsewhere.
    void advance(long milliseconds);
    // The waits asked for so far, in order, and their sum.
    std::vector<long> sleeps() const;
    long long sleptMilliseconds() const;

private:
    void sleep(long milliseconds);

    mutable std::mutex _mutex; // guards _now and _sleeps
    Poco::Timestamp _now;
    std::vector<long> _sleeps;
    // Last: they install the simulation once the state above exists.
    Poco::DeviceIO::Sleeper::Scope _sleeper;
    Poco::DeviceIO::Clock::Scope _clock;
};

} // namespace DeviceIOTest
