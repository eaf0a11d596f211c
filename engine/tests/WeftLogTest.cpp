/*
 * Tests the stream-style log: text written to a LogStream gathers in a line, which goes to the
 * installed Poco logger when the last copy of the stream is destroyed. The logger is shared by the
 * whole process, so each test installs its own and resets it to null afterwards.
 */
#include "Weft/Core/Weft.h"

#include <Poco/Channel.h>
#include <Poco/Exception.h>
#include <Poco/Message.h>
#include <gtest/gtest.h>

#include <vector>

// Outside namespace Weft::Core the class name would be taken for the namespace.
using Log = Weft::Core::Weft;

namespace
{

// Collects every message that reaches it.
class CapturingChannel : public Poco::Channel
{
public:
    void log(const Poco::Message& msg) override { messages.push_back(msg); }
    std::vector<Poco::Message> messages;
};

class WeftLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The AutoPtr takes over the new channel's reference; the logger holds another one until
        // TearDown sets its channel to null.
        _channel = new CapturingChannel;
        _logger = &Poco::Logger::get("WeftLogTest");
        _logger->setChannel(_channel);
        // The lowest priority lets every message through, so a missing one is never due to
        // filtering.
        _logger->setLevel(Poco::Message::PRIO_TRACE);
        Log::setLogger(_logger);
    }
    void TearDown() override
    {
        // Detaches the log before its logger loses the channel, the reverse of SetUp.
        Log::setLogger(nullptr);
        _logger->setChannel(nullptr);
    }

    Poco::AutoPtr<CapturingChannel> _channel;
    // Not owned: Poco's registry keeps the logger beyond the test.
    Poco::Logger* _logger = nullptr;
};

TEST_F(WeftLogTest, OneExpressionMakesOneMessageAtTheChosenPriority)
{
    Log::log().warning() << "a" << 1;
    ASSERT_EQ(_channel->messages.size(), 1u);
    EXPECT_EQ(_channel->messages[0].getText(), "a1");
    EXPECT_EQ(_channel->messages[0].getPriority(), Poco::Message::PRIO_WARNING);
    EXPECT_EQ(_channel->messages[0].getSource(), "WeftLogTest");
}

// The inner scope ends both copies before the checks, as nothing is emitted while one is alive.
TEST_F(WeftLogTest, CopiesShareOneLineAndEmitOnce)
{
    {
        Log::LogStream first = Log::log();
        Log::LogStream second = first;
        first.notice() << "shared";
    }
    ASSERT_EQ(_channel->messages.size(), 1u);
    EXPECT_EQ(_channel->messages[0].getText(), "shared");
}

TEST_F(WeftLogTest, LineBreakSplitsIntoTwoMessages)
{
    Log::log().error() << "one\ntwo";
    ASSERT_EQ(_channel->messages.size(), 2u);
    EXPECT_EQ(_channel->messages[1].getText(), "two");
    // The second part must keep the priority chosen for the whole expression.
    EXPECT_EQ(_channel->messages[1].getPriority(), Poco::Message::PRIO_ERROR);
}

TEST_F(WeftLogTest, ResettingTheLoggerSwitchesLoggingOff)
{
    Log::setLogger(nullptr);
    Log::log().error() << "dropped";
    EXPECT_TRUE(_channel->messages.empty());
}

TEST(WeftFailingChannelTest, AFailingChannelNeverTakesTheWriterDown)
{
    struct FailingChannel : Poco::Channel
    {
        void log(const Poco::Message&) override { throw Poco::IOException("disk full"); }
    };
    Poco::AutoPtr<FailingChannel> channel(new FailingChannel);
    Poco::Logger& logger = Poco::Logger::get("WeftFailingChannelTest");
    logger.setChannel(channel);
    Log::setLogger(&logger);
    // The line ends in a destructor, which must not let the failure out.
    EXPECT_NO_THROW(Log::log().error() << "lost");
    // Covers a copied stream and a line break, where more than one message meets the failing
    // channel.
    EXPECT_NO_THROW({
        Log::LogStream copy = Log::log();
        copy.warning() << "first\nsecond";
    });
    Log::setLogger(nullptr);
    logger.setChannel(nullptr);
}

TEST(WeftNoLoggerTest, WritesNothingAndDoesNotFail)
{
    Log::setLogger(nullptr);
    EXPECT_NO_THROW(Log::log().error() << "nobody listens" << 42);
    Poco::Logger& null = Log::logger();
    EXPECT_EQ(null.name(), "null");
    EXPECT_EQ(&null, &Log::logger());
    // Level 0 lies below PRIO_FATAL, which is 1, so this logger rejects every priority.
    EXPECT_EQ(null.getLevel(), 0);
}

} // namespace
