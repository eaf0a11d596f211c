#include "Weft/Core/TimeSource.h"

#include "Weft/Core/FilterManager.h"

#include <Poco/Timestamp.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Weft
{
namespace Core
{

namespace
{

class SystemTimeSource : public TimeSource
{
public:
    std::int64_t monotonicMs() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    double utcSeconds() override
    {
        return static_cast<double>(Poco::Timestamp().epochMicroseconds()) * 1e-6;
    }

    bool sleepMs(std::int64_t ms, LayoutManager* flow) override
    {
        if (auto* manager = dynamic_cast<FilterManager*>(flow))
            return manager->sleepUnlessStopped(ms);
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return true;
    }
};

std::atomic<TimeSource*> installed{nullptr};

} // namespace

TimeSource::~TimeSource() = default;

TimeSource& TimeSource::current()
{
    static SystemTimeSource system;
    TimeSource* source = installed.load();
    return source ? *source : system;
}

void TimeSource::install(TimeSource* source)
{
    installed.store(source);
}

} // namespace Core
} // namespace Weft
