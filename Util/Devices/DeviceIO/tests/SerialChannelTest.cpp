#include "Poco/DeviceIO/Serial/SerialChannel.h"

#include "DeviceIOTest/Bytes.h"
#include "PtyTest/PtyFixture.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <string>

using Poco::AutoPtr;
using Poco::DeviceIO::Serial::SerialChannel;
using Poco::DeviceIO::Serial::SerialConfig;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

using DeviceIOTest::bytes;

namespace
{

constexpr int kShortMs = 60;

struct Options
{
    int timeout = kShortMs;
    bool useEofChar = false;
    int bufferSize = 4096;
};

// The serial-link blocks' settings: 115200 8N1, hardware handshake.
AutoPtr<SerialConfig> makeConfig(const std::string& name, Options options = Options())
{
    return new SerialConfig(name, 115200, 8, 'N', 0, 0, 0, 0x13, 0x19, options.useEofChar, 4,
                            options.bufferSize, options.timeout);
}

AutoPtr<SerialChannel> openChannel(const std::string& name, Options options = Options())
{
    return new SerialChannel(makeConfig(name, options));
}

// One message through readAvailable, its buffer released.
std::string readMessage(SerialChannel& channel)
{
    char* buffer = nullptr;
    const int count = channel.readAvailable(buffer);
    std::string message(buffer, static_cast<std::size_t>(count));
    std::free(buffer);
    return message;
}

class SerialChannelTest : public PtyTest::PtyFixture
{
};

} // namespace

TEST_F(SerialChannelTest, FailuresToOpenNameThePort)
{
    AutoPtr<SerialChannel> holder = openChannel(_pty.slavePath());
    struct Case
    {
        std::string name;
        const char* kind;
    };
    const Case cases[] = {{"no-such-tty", "File not found"},
                          {_pty.slavePath(), "Access to file denied"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            openChannel(c.name);
            ADD_FAILURE() << "opened";
        }
        catch (const Poco::FileException& e)
        {
            EXPECT_STREQ(e.name(), c.kind);
            EXPECT_EQ(e.message().rfind(c.name + ": ", 0), 0u) << e.message();
        }
    }
}

TEST_F(SerialChannelTest, ANameIsADeviceUnderDevUnlessItIsAPath)
{
    const std::string underDev = _pty.slavePath().substr(std::string("/dev/").size());
    for (const std::string& name : {underDev, _pty.slavePath()})
    {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(openChannel(name));
    }
}

TEST_F(SerialChannelTest, WithoutAConfigurationThereIsNoChannel)
{
    EXPECT_THROW(new SerialChannel(nullptr), Poco::NullPointerException);
}

TEST_F(SerialChannelTest, TheBlocksSettingsReachThePortRaw)
{
    _pty.queue("stale");
    auto channel = openChannel(_pty.slavePath());
    const termios settings = _pty.portSettings();
    EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B115200));
    EXPECT_NE(settings.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(settings.c_iflag & (IXON | IXOFF), 0u);
    EXPECT_EQ(settings.c_cc[VSTART], 0);
    EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(_pty.waiting(), 0) << "opening empties the queues";
}

TEST_F(SerialChannelTest, ReadsEndWithTheCountOrAPauseOfTheTimeOut)
{
    auto channel = openChannel(_pty.slavePath());
    char buffer[10];
    EXPECT_EQ(channel->read(buffer, 0), 0);

    _pty.queue("abc");
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    auto start = Clock::now();
    EXPECT_EQ(channel->read(buffer, 10), 3);
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortMs));
    EXPECT_EQ(std::string(buffer, 10), std::string("abc\0\0\0\0\0\0\0", 10));

    std::string out = "old";
    _pty.queue("de");
    EXPECT_EQ(channel->readString(out, 5), "de");
    start = Clock::now();
    EXPECT_EQ(channel->readString(out, 5), "");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortMs));
}

TEST_F(SerialChannelTest, ANewTimeOutHoldsFromTheNextApplyConfig)
{
    auto channel = openChannel(_pty.slavePath());
    channel->setTimeout(0);
    _pty.queue("ab");
    char buffer[4];
    EXPECT_EQ(channel->read(buffer, 4), 2) << "the old time-out still holds";

    channel->applyConfig();
    _pty.queue("ab");
    auto reading = std::async(std::launch::async, [&] { return channel->read(buffer, 4); });
    EXPECT_EQ(reading.wait_for(std::chrono::milliseconds(2 * kShortMs)),
              std::future_status::timeout)
        << "a read without time-out ended before all bytes came";
    _pty.send("cd");
    EXPECT_EQ(reading.get(), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
}

TEST_F(SerialChannelTest, WritesNeedABytePassed)
{
    auto channel = openChannel(_pty.slavePath());
    EXPECT_EQ(channel->write("abc", 3), 3);
    EXPECT_EQ(_pty.receive(), "abc");

    // Nothing to write, or a peer holding the port off for the whole time-out.
    for (bool heldOff : {false, true})
    {
        SCOPED_TRACE(heldOff ? "held off" : "empty");
        _pty.holdOutput(heldOff);
        const auto start = Clock::now();
        try
        {
            channel->write("abc", heldOff ? 3 : 0);
            ADD_FAILURE() << "written";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message(), "Error writing to " + _pty.slavePath());
        }
        if (heldOff)
        {
            EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortMs));
        }
    }
    _pty.holdOutput(false);
}

TEST_F(SerialChannelTest, MessagesEndAtTheEndCharacterAndTheRestStartsTheNext)
{
    auto channel = openChannel(_pty.slavePath(), Options{10000, true});
    _pty.queue(bytes({1, 2}));
    // The second chunk comes once the port took the first.
    auto peer = std::async(std::launch::async,
                           [this]
                           {
                               while (_pty.waiting() > 0)
                                   std::this_thread::sleep_for(1ms);
                               _pty.send(bytes({3, 4, 5, 6}));
                           });
    EXPECT_EQ(readMessage(*channel), bytes({1, 2, 3}));
    peer.get();

    _pty.queue(bytes({7, 4}));
    EXPECT_EQ(readMessage(*channel), bytes({5, 6, 7}));

    _pty.queue(bytes({4, 8, 4}));
    EXPECT_EQ(readMessage(*channel), "") << "a message that starts with its end";
    std::string out;
    EXPECT_EQ(channel->readString(out, 0), bytes({8}));
}

TEST_F(SerialChannelTest, MessagesLongerThanTheBufferGrowItAndKeepWhatFollows)
{
    // Buffers of 2, 4 and 12 bytes: the last read takes "efgh", the end and
    // three bytes more, which are longer than the next message's first buffer.
    auto channel = openChannel(_pty.slavePath(), Options{kShortMs, true, 2});
    _pty.queue("abcdefgh" + bytes({4}) + "X" + bytes({4}) + "Y");
    EXPECT_EQ(readMessage(*channel), "abcdefgh");
    EXPECT_EQ(readMessage(*channel), "X");
    EXPECT_EQ(readMessage(*channel), "Y") << "bytes after the second end were lost";
}

TEST_F(SerialChannelTest, MessageReadsNeedTheEndCharacterAndANullBuffer)
{
    EXPECT_THROW(readMessage(*openChannel(_pty.slavePath())), Poco::InvalidAccessException);
    auto channel = openChannel(_pty.slavePath(), Options{kShortMs, true});
    char existing[1];
    char* buffer = existing;
    EXPECT_THROW(channel->readAvailable(buffer), Poco::InvalidArgumentException);
}

// Timing policy for the window checks below: a read must not end before its
// time-out, and ends within a generous slack after it (the scheduler may run
// the test late on a loaded machine; a read taking the time-out in tenths of a
// second or blocking for ever still falls outside).
constexpr auto kSchedulerSlack = 1500ms;

TEST_F(SerialChannelTest, SilenceEndsAReadAfterTheTimeOut)
{
    auto channel = openChannel(_pty.slavePath(), Options{150});
    char buffer[10];
    const auto start = Clock::now();
    EXPECT_EQ(channel->read(buffer, 10), 0);
    const auto took = Clock::now() - start;
    EXPECT_GE(took, 150ms);
    EXPECT_LT(took, 150ms + kSchedulerSlack);
}

TEST_F(SerialChannelTest, WithoutATimeOutAReadWaitsForEveryByte)
{
    for (int timeout : {-1, 0})
    {
        SCOPED_TRACE(timeout);
        auto channel = openChannel(_pty.slavePath(), Options{timeout});
        char buffer[10];
        auto reading = std::async(std::launch::async, [&] { return channel->read(buffer, 10); });
        _pty.send("abc");
        EXPECT_EQ(reading.wait_for(300ms), std::future_status::timeout)
            << "the read ended before all bytes came";
        _pty.send("defghij");
        EXPECT_EQ(reading.get(), 10);
        EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
        channel->close();
    }
}

TEST_F(SerialChannelTest, ClearingTheTimeOutTakesEffectAtTheNextApplyConfig)
{
    auto channel = openChannel(_pty.slavePath(), Options{150});
    channel->clearTimeout();
    EXPECT_EQ(channel->config()->timeout(), 150);
    char buffer[4];
    EXPECT_EQ(channel->read(buffer, 4), 0) << "the time-out of the last applyConfig holds";

    channel->applyConfig();
    EXPECT_EQ(channel->config()->timeout(), 150);
    auto reading = std::async(std::launch::async, [&] { return channel->read(buffer, 4); });
    EXPECT_EQ(reading.wait_for(300ms), std::future_status::timeout)
        << "reads still end after a pause";
    _pty.send("wxyz");
    EXPECT_EQ(reading.get(), 4);
}

TEST_F(SerialChannelTest, APeerThatHangsUpDuringAReadIsAnErrorNamingThePort)
{
    for (int timeout : {-1, 5000})
    {
        SCOPED_TRACE(timeout);
        PtyTest::PtyPair pty;
        auto channel = openChannel(pty.slavePath(), Options{timeout});
        char buffer[4];
        auto reading = std::async(std::launch::async, [&] { return channel->read(buffer, 4); });
        EXPECT_EQ(reading.wait_for(50ms), std::future_status::timeout);
        pty.hangUp();
        try
        {
            reading.get();
            ADD_FAILURE() << "a lost peer read as silence";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message().rfind(pty.slavePath() + ": ", 0), 0u) << e.message();
        }
    }
}

TEST_F(SerialChannelTest, BytesAfterAMessageThatTheChunkDidNotTakeAreKept)
{
    // A first buffer of 2 bytes takes "a" and the end; "b" and its end wait in the port.
    auto channel = openChannel(_pty.slavePath(), Options{kShortMs, true, 2});
    _pty.queue("a" + bytes({4}) + "b" + bytes({4}));
    EXPECT_EQ(readMessage(*channel), "a");
    EXPECT_EQ(readMessage(*channel), "b") << "the port's queue was thrown away";
}
