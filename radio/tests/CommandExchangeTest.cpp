#include "Tidelink/Protocol.h"
#include "Tidelink/ReadFrameCommand.h"
#include "Tidelink/ReadRawDataCommand.h"
#include "Tidelink/ReadRegisterCommand.h"
#include "Tidelink/WriteRegisterCommand.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/ScriptChannel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using DeviceIOTest::ScriptChannel;
using namespace Tidelink;

using DeviceIOTest::bytes;

namespace
{

const std::string P = Protocol::prefix();

const std::string kWriteBody = bytes({0x04, 0x02, 0x0F, 0x12});
const std::string kTimeoutReply = bytes({0xFF, 0xFF, 0xFF, 0xFF});

// What a command leaves behind for the checks.
struct Results
{
    int value = -1;
    std::string output = "untouched";
};

using Make = std::function<std::unique_ptr<Command>(Results&)>;

Make writeEcho(bool expectReply = true)
{
    return [expectReply](Results&)
    { return std::make_unique<WriteRegisterCommand>(P, 4, 2, 0x0F12, expectReply); };
}

Make readVersion()
{
    return [](Results& r) { return std::make_unique<ReadRegisterCommand>(P, 5, 0, &r.value); };
}

Make readFrame(int id, int length)
{
    return [id, length](Results& r)
    { return std::make_unique<ReadFrameCommand>(P, id, length, &r.output); };
}

Make readRaw(int count)
{
    return [count](Results& r) { return std::make_unique<ReadRawDataCommand>(count, &r.output); };
}

struct ExchangeCase
{
    const char* what;
    Make make;
    std::string incoming;
    bool result;
    std::string unread; // what the command left for the next one
    int value;          // -1: not set
    std::string output;
};

} // namespace

TEST(CommandExchangeTest, RepliesTimeOutsAndMismatches)
{
    const std::string wrongEcho = P + bytes({0x04, 0x02, 0x0F, 0x13});
    const std::string otherFrame = P + bytes({0x01, 9, 9, 9});
    const std::string versionReply = P + bytes({0x05, 0x00, 0x01, 0x02});
    const ExchangeCase cases[] = {
        {"echo", writeEcho(), P + kWriteBody, true, "", -1, "untouched"},
        {"no reply expected", writeEcho(false), P + kWriteBody, true, P + kWriteBody, -1,
         "untouched"},
        {"three wrong echoes", writeEcho(), wrongEcho + wrongEcho + wrongEcho + P + kWriteBody,
         false, P + kWriteBody, -1, "untouched"},
        {"controller time-out", writeEcho(), P + kTimeoutReply + P + kWriteBody, false,
         P + kWriteBody, -1, "untouched"},
        {"a reply starting with FF is a mismatch", writeEcho(),
         P + bytes({0xFF, 0x02, 0x0F, 0x12}) + P + kWriteBody, true, "", -1, "untouched"},
        {"silence", writeEcho(), "", false, "", -1, "untouched"},
        {"a stray byte before the prefix", writeEcho(), bytes({0x00}) + P + kWriteBody, true, "",
         -1, "untouched"},
        {"a 55 that breaks the prefix starts it", writeEcho(), bytes({0x55}) + P + kWriteBody, true,
         "", -1, "untouched"},
        {"a truncated prefix before a frame", writeEcho(),
         bytes({0x55, 0xAA, 0x55}) + P + kWriteBody, true, "", -1, "untouched"},
        {"read reply", readVersion(), P + bytes({0x05, 0x00, 0xAB, 0xCD}), true, "", 0xABCD,
         "untouched"},
        {"a reply for another register", readVersion(),
         P + bytes({0x05, 0x01, 0x7F, 0x7F}) + versionReply, true, "", 0x0102, "untouched"},
        {"read controller time-out", readVersion(), P + kTimeoutReply, false, "", -1, "untouched"},
        {"frames of another id", readFrame(6, 3),
         otherFrame + otherFrame + otherFrame + P + bytes({6, 1, 2, 3}), false,
         P + bytes({6, 1, 2, 3}), -1, "untouched"},
        {"a frame after one of another id", readFrame(6, 3), otherFrame + P + bytes({6, 1, 2, 3}),
         true, "", -1, bytes({1, 2, 3})},
        {"a short frame", readFrame(6, 3), P + bytes({6, 1}), false, "", -1, "untouched"},
        {"raw bytes", readRaw(4), bytes({1, 2, 3, 4, 5}), true, bytes({5}), -1,
         bytes({1, 2, 3, 4})},
        {"no raw bytes", readRaw(4), "", true, "", -1, ""},
    };
    for (const ExchangeCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Poco::AutoPtr<ScriptChannel> channel(new ScriptChannel());
        channel->queue(c.incoming);
        Results results;
        const std::unique_ptr<Command> command = c.make(results);
        EXPECT_EQ(command->execute(*channel), c.result);
        EXPECT_EQ(channel->unread(), c.unread);
        EXPECT_EQ(results.value, c.value);
        EXPECT_EQ(results.output, c.output);
    }
}

TEST(CommandExchangeTest, ATimeOutEndsAFrameReadAtOnce)
{
    Poco::AutoPtr<ScriptChannel> channel(new ScriptChannel());
    std::string output;
    EXPECT_FALSE(ReadFrameCommand(P, 6, 16, &output).execute(*channel));
    EXPECT_EQ(channel->readCalls(), 1);
}

TEST(CommandExchangeTest, AShortWriteFailsWithoutARetry)
{
    Poco::AutoPtr<ScriptChannel> channel(new ScriptChannel());
    channel->queue(P + kWriteBody);
    channel->limitWrites(5);
    EXPECT_FALSE(WriteRegisterCommand(P, 4, 2, 0x0F12, true).execute(*channel));
    EXPECT_EQ(channel->takeWritten(), P + bytes({0x04}));
    EXPECT_EQ(channel->unread(), P + kWriteBody) << "no reply was looked for";
}

TEST(CommandExchangeTest, RequestsGoOutAsFrames)
{
    Poco::AutoPtr<ScriptChannel> channel(new ScriptChannel());
    WriteRegisterCommand(P, 2, 0x8B, 0x0006, false).execute(*channel);
    int value = 0;
    ReadRegisterCommand(P, 3, 0x80, &value).execute(*channel);
    EXPECT_EQ(channel->takeWritten(),
              P + bytes({0x02, 0x8B, 0x00, 0x06}) + P + bytes({0x03, 0x80, 0x00, 0x00}));
}

TEST(CommandExchangeTest, TheProtocolRunsCommandsOnlyWithAChannel)
{
    Poco::AutoPtr<Protocol> protocol(new Protocol());
    WriteRegisterCommand command(P, 4, 2, 0x0F12, false);
    EXPECT_FALSE(protocol->execute(command));
    Poco::AutoPtr<ScriptChannel> channel(new ScriptChannel());
    protocol->setChannel(channel);
    EXPECT_EQ(protocol->getChannel().get(), channel.get());
    EXPECT_TRUE(protocol->execute(command));
    protocol->setChannel(nullptr);
    EXPECT_FALSE(protocol->execute(command));
    EXPECT_EQ(channel->takeWritten(), P + kWriteBody);
}
