// The VKTNRPLz block on the pod model in process, on simulated time.
#include "BtTestSupport.h"

#include "Tidelink/ControllerV2.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/ProtocolLogger.h"
#include "Weft/Blocks/Bluetooth/TMBLVKTNRPLzInternalPlugin.h"

#include "RadioFake/FakeController.h"
#include "TestSupport.h"

#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"
#include <Poco/Environment.h>
#include <Poco/NumberParser.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using BtTest::writable;
using RadioFake::FakeBtPod;

namespace
{

std::string contents(const std::string& path)
{
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A 29-byte payload with the counter and status byte given.
std::string statusPayload(int counter, int status = 0)
{
    std::string bytes(29, '\0');
    bytes[1] = static_cast<char>(counter >> 8);
    bytes[2] = static_cast<char>(counter & 0xFF);
    bytes[28] = static_cast<char>(status);
    return bytes;
}

class VktnrplzBlockTest : public ::testing::Test
{
protected:
    VktnrplzBlockTest()
        : pod(FakeBtPod::Kind::VKTNRPLz),
          harness(std::make_unique<Weft::Blocks::Bluetooth::TMBLVKTNRPLzInternalPlugin>())
    {
        pod.model->setReg(0x80, 0x0023);
    }

    BlockTest::TestedBlock& block(bool connect = true, bool stream = false)
    {
        BlockTest::TestedBlock& made =
            harness.create("FilterTMBLVKTNRPLz", "pod" + std::to_string(++_made));
        made.set("Port", "/dev/rfcomm0");
        if (connect)
            made.set("Connect", "1");
        if (stream)
            made.set("Tx", "1");
        return made;
    }

    // Frames sent only by the test, the echoes of the start taken away.
    void sendOnlyInjected()
    {
        pod.model->setAutoFrames(false);
        pod.drain();
    }

    // The frame is read in the next pass.
    void send(const std::string& framePayload)
    {
        pod.model->inject(FakeBtPod::dataFrame(framePayload));
    }

    BtTest::InProcessPod pod;
    BlockTest::BlockHarness harness;

private:
    int _made = 0;
};

} // namespace

TEST_F(VktnrplzBlockTest, LogFileFollowsTheEnvironmentAtConstruction)
{
    struct Case
    {
        const char* value; // null: unset
        const char* logFile;
    };
    const Case cases[] = {{"1", "tidelink.log"}, {"0", ""}, {"yes", ""}, {nullptr, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            Poco::Environment::set(Tidelink::kProtocolLogVariable, c.value);
        else
            ::unsetenv(Tidelink::kProtocolLogVariable);
        BlockTest::TestedBlock& made = block(false);
        EXPECT_EQ(made.get("LogFile"), c.logFile);
    }
    ::unsetenv(Tidelink::kProtocolLogVariable);
}

TEST_F(VktnrplzBlockTest, PropertyAccessFollowsTheState)
{
    struct Row
    {
        const char* property;
        bool disconnected;
        bool connected;
        bool streaming;
    };
    const Row rows[] = {{"Connect", true, true, true},   {"Tx", false, true, true},
                        {"Port", true, true, false},     {"Frequency", true, true, false},
                        {"Led", false, true, false},     {"AutoPower Off", false, true, false},
                        {"LogFile", true, false, false}, {"Tmbl FW", false, false, false}};
    BlockTest::TestedBlock& made = block(false);
    const auto check = [&made, &rows](int state)
    {
        for (const Row& row : rows)
        {
            const bool expected = state == 0   ? row.disconnected
                                  : state == 1 ? row.connected
                                               : row.streaming;
            EXPECT_EQ(writable(made, row.property), expected)
                << row.property << " in state " << state;
        }
    };
    check(0);
    EXPECT_EQ(made.get("Tmbl FW"), "");
    made.set("Connect", "1");
    EXPECT_EQ(made.get("Tmbl FW"), "2.3");
    check(1);
    made.set("Tx", "1");
    check(2);
    made.set("Tx", "0");
    check(1);
    made.set("Connect", "0");
    check(0);
    EXPECT_EQ(made.get("Tmbl FW"), "");
    EXPECT_EQ(made.get("Tx"), "0");
}

TEST_F(VktnrplzBlockTest, FirstConnectionSendsTheOptionsOnce)
{
    BlockTest::TestedBlock& made = block(false);
    made.set("Connect", "1");
    EXPECT_EQ(pod.lastTimeout, 200);
    EXPECT_EQ(pod.model->reg(0x8B), 0x06) << "LED on, auto power-off code 1";
    EXPECT_EQ(made.get("Led"), "1");
    EXPECT_EQ(made.get("AutoPower Off"), "1");
    made.set("AutoPower Off", "2");
    EXPECT_EQ(pod.model->reg(0x8B), 0x0A);
    made.set("Connect", "0");
    pod.model->takeRequests();
    made.set("Connect", "1");
    EXPECT_EQ(pod.countRequests(2, 0x8B, 0x06) + pod.countRequests(2, 0x8B, 0x02), 0);
    EXPECT_EQ(made.get("AutoPower Off"), "2") << "kept";
    EXPECT_EQ(pod.opened, 2);
    made.set("Connect", "1");
    EXPECT_EQ(pod.opened, 2) << "a second Connect opens nothing";
}

TEST_F(VktnrplzBlockTest, ConnectFailures)
{
    BlockTest::TestedBlock& made = block(false);
    made.set("Port", "/dev/ttyQB9");
    BlockTest::expectFailure([&made] { made.set("Connect", "1"); }, "I/O error",
                             "Could not open port : /dev/ttyQB9");
    EXPECT_EQ(made.get("Connect"), "0");
    EXPECT_FALSE(writable(made, "Tx"));

    made.set("Port", "/dev/rfcomm0");
    pod.model->setSilent(true);
    const Poco::Timestamp start = pod.time.now();
    BlockTest::expectFailure([&made] { made.set("Connect", "1"); }, "I/O error",
                             "Could not connect to Tumblet");
    EXPECT_EQ(pod.time.now() - start, 30 * 200 * 1000) << "thirty version reads of 200 ms";
    EXPECT_EQ(made.get("Connect"), "0");
    EXPECT_FALSE(pod.isChannelHeld()) << "the port is closed again";
    EXPECT_TRUE(writable(made, "LogFile"));

    pod.model->setSilent(false);
    made.set("Connect", "1");
    EXPECT_EQ(made.get("Connect"), "1");
}

TEST_F(VktnrplzBlockTest, StartWritesPeriodSlotAndTenStarts)
{
    BlockTest::TestedBlock& made = block();
    pod.model->takeRequests();
    made.set("Tx", "1");
    const std::vector<std::string> requests = pod.model->takeRequests();
    ASSERT_EQ(requests.size(), 12u);
    EXPECT_EQ(requests[0], std::string("\x02\x81\x13\x88", 4)) << "SAMPLE_PERIOD 5000";
    EXPECT_EQ(requests[1], std::string("\x02\x86\x00\x00", 4)) << "slot 0";
    for (std::size_t i = 2; i < requests.size(); ++i)
        EXPECT_EQ(requests[i], std::string("\x02\x86\x01\x00", 4));
}

TEST_F(VktnrplzBlockTest, RecordsMatchTheGoldenTable)
{
    const std::vector<std::vector<std::string>> table =
        BlockTest::readCsvRows(VKTNRPLZ_RECORD_TABLE);
    BlockTest::TestedBlock& made = block();
    for (const std::vector<std::string>& cell : table)
    {
        SCOPED_TRACE(cell[0]);
        const std::string data = DeviceIOTest::fromHex(cell[2]);
        const int counter =
            (static_cast<unsigned char>(data[1]) << 8) | static_cast<unsigned char>(data[2]);
        made.set("Tx", "0");
        made.set("Frequency", cell[1]);
        made.set("Tx", "1");
        sendOnlyInjected();
        send(statusPayload((counter + 65535) & 0xFFFF));
        harness.pass();
        EXPECT_FALSE(made.textOutput("data")) << "the first frame after a start";
        send(data);
        harness.pass();
        const BlockTest::TextOutput& out = made.textOutput("data");
        ASSERT_TRUE(out);
        EXPECT_EQ(out->value, DeviceIOTest::fromHex(cell[3]));
        EXPECT_DOUBLE_EQ(out->time, Poco::NumberParser::parseFloat(cell[4]));
    }
    EXPECT_EQ(table.size(), 4u);
}

TEST_F(VktnrplzBlockTest, CountsWrapAndRepeatsAreDropped)
{
    BlockTest::TestedBlock& made = block(true, true);
    sendOnlyInjected();
    const auto countOf = [](const std::string& record)
    {
        unsigned count = 0;
        for (int i = 3; i >= 0; --i)
            count =
                count << 8 | static_cast<unsigned char>(record[4 + static_cast<std::size_t>(i)]);
        return count;
    };
    const struct
    {
        int counter;
        long long count; // -1: nothing published
    } steps[] = {{65534, -1}, {65535, 65535}, {65535, -1}, {0, 65536}, {2, 65538}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.counter);
        send(statusPayload(step.counter));
        harness.pass();
        const BlockTest::TextOutput& out = made.textOutput("data");
        if (step.count < 0)
        {
            EXPECT_FALSE(out);
            continue;
        }
        ASSERT_TRUE(out);
        EXPECT_EQ(countOf(out->value), static_cast<unsigned>(step.count));
        EXPECT_DOUBLE_EQ(out->time, step.count / 200.0);
    }
    harness.pass();
    EXPECT_FALSE(made.textOutput("data")) << "no frame, no record";
}

TEST_F(VktnrplzBlockTest, BatteryIsTheMeanOfAWindowOfAFifthOfTheFrequency)
{
    BlockTest::TestedBlock& made = block(false);
    made.set("Frequency", "25");
    made.set("Connect", "1");
    made.set("Tx", "1");
    sendOnlyInjected();
    send(statusPayload(0));
    harness.pass();
    // Codes 7 (100 %) five times, then 0 (12.5 %): the window holds five.
    const double expected[] = {100, 100, 100, 100, 100, 82.5, 65, 47.5};
    for (int i = 0; i < 8; ++i)
    {
        send(statusPayload(i + 1, i < 5 ? 0x0E : 0x00));
        harness.pass();
        const BlockTest::TextOutput& out = made.textOutput("data");
        ASSERT_TRUE(out);
        double battery = 0;
        std::memcpy(&battery, out->value.data() + 43, sizeof battery);
        EXPECT_DOUBLE_EQ(battery, expected[i]) << i;
    }
}

TEST_F(VktnrplzBlockTest, StopAndDisconnect)
{
    BlockTest::TestedBlock& made = block(true, true);
    pod.model->takeRequests();
    made.set("Connect", "0");
    EXPECT_EQ(pod.countRequests(2, 0x86, 0x0000), 30);
    EXPECT_EQ(made.get("Tx"), "0");
    EXPECT_FALSE(pod.isChannelHeld());

    made.set("Connect", "1");
    made.set("Tx", "1");
    pod.channel->failWrites = true;
    BlockTest::expectFailure([&made] { made.set("Tx", "0"); }, "I/O error", "Could not stop tx");
    EXPECT_EQ(made.get("Tx"), "1");
    pod.channel->failWrites = false;

    BlockTest::TestedBlock& other = block();
    pod.channel->failWrites = true;
    BlockTest::expectFailure([&other] { other.set("Led", "0"); }, "I/O error",
                             "Could not reach tumblet.");
    BlockTest::expectFailure([&other] { other.set("Tx", "1"); }, "I/O error", "the link is gone");
    EXPECT_EQ(other.get("Tx"), "0");
    EXPECT_TRUE(writable(other, "Led")) << "still connected and idle";
}

TEST_F(VktnrplzBlockTest, DisconnectingAPodOutOfReachLetsThePortGo)
{
    BlockTest::TestedBlock& made = block(true, true);
    pod.channel->failWrites = true;
    made.set("Connect", "0");
    EXPECT_EQ(made.get("Connect"), "0");
    EXPECT_EQ(made.get("Tx"), "0");
    EXPECT_FALSE(pod.isChannelHeld());
    EXPECT_TRUE(BtTest::logged(harness, "Could not stop tx"));

    pod.channel->failWrites = false;
    made.set("Connect", "1");
    EXPECT_EQ(made.get("Connect"), "1");
    EXPECT_TRUE(pod.isChannelHeld());
}

TEST_F(VktnrplzBlockTest, DestroyingAStreamingBlockStopsThePod)
{
    BlockTest::TestedBlock& made = block(true, true);
    pod.model->takeRequests();
    harness.destroy(made);
    EXPECT_EQ(pod.countRequests(2, 0x86, 0x0000), 30);
    EXPECT_FALSE(pod.model->isStreaming());
    EXPECT_FALSE(pod.isChannelHeld());
}

TEST_F(VktnrplzBlockTest, ReconnectsAnyNumberOfTimesWithOrWithoutALog)
{
    TestSupport::TempDir folder;
    // The radio layer logs in the same process meanwhile, through a logger of its own.
    auto controller = std::make_shared<RadioFake::FakeController>(2, 1, 0);
    Poco::AutoPtr<RadioFake::FakeChannel> radioChannel(
        new RadioFake::FakeChannel(controller, pod.time, 150));
    Poco::AutoPtr<Tidelink::Protocol> radioProtocol(new Tidelink::Protocol);
    radioProtocol->setChannel(radioChannel);
    Poco::Logger* radioLogger = Tidelink::createLogger(folder.file("radio.log"));
    radioProtocol->setLogger(radioLogger);
    Tidelink::ControllerV2 radio(radioProtocol.get());
    const int before = RadioFake::protocolLoggers();

    for (const std::string& logFile : {std::string(), folder.file("pod.log")})
    {
        SCOPED_TRACE(logFile);
        BlockTest::TestedBlock& made = block(false);
        made.set("LogFile", logFile);
        for (int round = 0; round < 5; ++round)
        {
            SCOPED_TRACE(round);
            made.set("Connect", "1");
            EXPECT_EQ(made.get("Connect"), "1");
            EXPECT_EQ(RadioFake::protocolLoggers(), before + (logFile.empty() ? 0 : 1));
            radio.setRfChannel(round);
            made.set("Tx", "1");
            made.set("Connect", "0");
            EXPECT_EQ(RadioFake::protocolLoggers(), before);
        }
    }
    const std::string podLog = contents(folder.file("pod.log"));
    EXPECT_NE(podLog.find("TX:55:aa:55:aa:03:80"), std::string::npos) << podLog.substr(0, 200);
    EXPECT_NE(contents(folder.file("radio.log")).find("TX:55:aa:55:aa:04:02"), std::string::npos);
    radioProtocol->setLogger(nullptr);
    Tidelink::destroyLogger(radioLogger);
}

TEST_F(VktnrplzBlockTest, ALogThatCannotBeWrittenRefusesTheConnection)
{
    BlockTest::TestedBlock& made = block(false);
    made.set("LogFile", "/nonexistent-folder/tidelink.log");
    const int before = RadioFake::protocolLoggers();
    BlockTest::expectFailure([&made] { made.set("Connect", "1"); }, "I/O error",
                             "Could not open port : /dev/rfcomm0");
    EXPECT_FALSE(pod.isChannelHeld());
    EXPECT_EQ(RadioFake::protocolLoggers(), before);
}
