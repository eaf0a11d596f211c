// The logger dock's channel under load: threads log while the main thread
// takes the lines at its own pace, as the dock's timer does. The queue never
// holds more than a tick's worth, and no line is torn or reordered. Also run
// under ThreadSanitizer.
#include "Bench/Private/Channel.h"

#include <Poco/AutoPtr.h>
#include <Poco/Message.h>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace Bench
{
namespace Private
{
namespace
{

Poco::Message message(const std::string& text)
{
    return Poco::Message("test", text, Poco::Message::PRIO_INFORMATION);
}

TEST(ChannelThreadTest, EightThreadsLogWhileTheLinesAreTaken)
{
    const int Threads = 8;
    const int Messages = 10000;
    Poco::AutoPtr<Channel> channel(new Channel);
    std::atomic<int> running{Threads};
    std::vector<std::thread> loggers;
    for (int t = 0; t < Threads; ++t)
    {
        loggers.emplace_back(
            [&, t]
            {
                for (int m = 0; m < Messages; ++m)
                    channel->log(message("t" + std::to_string(t) + " m" + std::to_string(m)));
                --running;
            });
    }

    const QRegularExpression whole(R"(^\d\d:\d\d:\d\d\.\d{3}: t(\d) m(\d+)$)");
    std::vector<int> last(Threads, -1);
    int largest = 0;
    int shown = 0;
    int torn = 0;
    int reordered = 0;
    int misplacedMarkers = 0;
    auto tick = [&]
    {
        const QList<QString> lines = channel->lines().take();
        largest = std::max(largest, lines.size());
        for (int i = 0; i < lines.size(); ++i)
        {
            if (lines[i] == LineQueue::LostDataLine)
            {
                misplacedMarkers += i != LineQueue::MaxLines;
                continue;
            }
            const QRegularExpressionMatch match = whole.match(lines[i]);
            if (!match.hasMatch())
            {
                ++torn;
                continue;
            }
            ++shown;
            const int thread = match.captured(1).toInt();
            const int number = match.captured(2).toInt();
            reordered += number <= last[thread];
            last[thread] = number;
        }
    };
    while (running > 0)
    {
        tick();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    for (std::thread& logger : loggers)
        logger.join();
    tick();

    EXPECT_LE(largest, LineQueue::MaxLines + 1);
    EXPECT_GT(shown, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(reordered, 0);
    EXPECT_EQ(misplacedMarkers, 0);
}

// What the dock does when it goes: a logger that still holds the channel
// finds it closed, whatever thread it logs from.
TEST(ChannelThreadTest, AClosedChannelDropsWhatIsLoggedLater)
{
    Poco::AutoPtr<Channel> channel(new Channel);
    channel->log(message("kept until closed"));
    std::atomic<bool> stop{false};
    std::thread logger(
        [&]
        {
            while (!stop)
                channel->log(message("late"));
        });
    channel->lines().close();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(channel->lines().take().isEmpty());
    stop = true;
    logger.join();
    EXPECT_TRUE(channel->lines().take().isEmpty());
}

} // namespace
} // namespace Private
} // namespace Bench
