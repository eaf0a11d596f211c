#include "Poco/DeviceIO/Timing.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Poco::DeviceIO::Clock;
using Poco::DeviceIO::Sleeper;

TEST(TimingTest, ScopesReplaceTheWaitAndTheClockAndRestoreThePrevious)
{
    std::vector<long> outer;
    {
        Sleeper::Scope first([&](long ms) { outer.push_back(ms); });
        Clock::Scope early([] { return Poco::Timestamp::fromEpochTime(100); });
        {
            Sleeper::Scope second([](long) {});
            Clock::Scope late([] { return Poco::Timestamp::fromEpochTime(200); });
            Sleeper::sleep(5);
            EXPECT_EQ(Clock::now().epochTime(), 200);
        }
        Sleeper::sleep(30);
        EXPECT_EQ(Clock::now().epochTime(), 100);
        EXPECT_EQ(Clock::utcNow().timestamp().epochTime(), 100);
    }
    EXPECT_EQ(outer, std::vector<long>{30});
    // The system's clock again.
    const Poco::Timestamp before;
    const Poco::Timestamp now = Clock::now();
    EXPECT_GE(now, before);
    EXPECT_LT(now - before, 10 * Poco::Timestamp::resolution());
}

TEST(TimingTest, SimulatedSleepsMoveTheClockFromEveryThread)
{
    DeviceIOTest::SimulatedTime time(Poco::Timestamp::fromEpochTime(1000));
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(
            []
            {
                for (int n = 0; n < 250; ++n)
                    Sleeper::sleep(1000);
            });
    for (std::thread& thread : threads)
        thread.join();
    time.advance(2000);
    EXPECT_EQ(time.sleptMilliseconds(), 1000000);
    EXPECT_EQ(time.sleeps().size(), 1000u);
    EXPECT_EQ(Clock::now().epochTime(), 1000 + 1000 + 2);
}
