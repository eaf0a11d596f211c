#include "DeviceIOTest/SimulatedTime.h"

#include <numeric>

namespace DeviceIOTest
{

SimulatedTime::SimulatedTime(Poco::Timestamp start)
    : _now(start), _sleeper([this](long milliseconds) { sleep(milliseconds); }),
      _clock([this] { return now(); })
{
}

Poco::Timestamp SimulatedTime::now() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _now;
}

void SimulatedTime::advance(long milliseconds)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _now += static_cast<Poco::Timestamp::TimeDiff>(milliseconds) * 1000;
}

std::vector<long> SimulatedTime::sleeps() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _sleeps;
}

long long SimulatedTime::sleptMilliseconds() const
{
    const std::vector<long> all = sleeps();
    return std::accumulate(all.begin(), all.end(), 0LL);
}

void SimulatedTime::sleep(long milliseconds)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _sleeps.push_back(milliseconds);
    _now += static_cast<Poco::Timestamp::TimeDiff>(milliseconds) * 1000;
}

} // namespace DeviceIOTest
