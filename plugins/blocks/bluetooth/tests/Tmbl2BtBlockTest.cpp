// The generation-2 Bluetooth block: its port list from a fake device tree,
// the pod model in process on simulated time, and a pseudo-terminal.
#include "BtTestSupport.h"

#include "Weft/Blocks/Bluetooth/BtPortList.h"
#include "Weft/Blocks/Bluetooth/TMBL2BlueToothInternalPlugin.h"

#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"
#include "RadioFake/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>

using BtTest::writable;
using RadioFake::FakeBtPod;

namespace
{

// A payload of the given kind and counter, the rest zero.
std::string payload(int counter, int kind = 0)
{
    std::string bytes(16, '\0');
    bytes[0] = static_cast<char>(kind);
    bytes[1] = static_cast<char>(counter >> 8);
    bytes[2] = static_cast<char>(counter & 0xFF);
    return bytes;
}

// A device tree whose one Bluetooth link is the given port.
class Tmbl2BtTest : public ::testing::Test
{
protected:
    Tmbl2BtTest()
        : port(tree.root() + "/dev/rfcomm0"), pod(FakeBtPod::Kind::Tumblet2, port),
          _root(tree.root()),
          harness(std::make_unique<Weft::Blocks::Bluetooth::TMBL2BlueToothInternalPlugin>())
    {
        tree.devNode("rfcomm0");
    }

    BlockTest::TestedBlock& block(bool connect = true, bool stream = false)
    {
        BlockTest::TestedBlock& made =
            harness.create("FilterTMBL2BlueTooth", "pod" + std::to_string(++_made));
        if (connect)
            made.set("Connect", "1");
        if (stream)
        {
            made.set("Transmission", "1");
            pod.model->setAutoFrames(false);
            pod.drain();
        }
        return made;
    }

    void send(const std::string& framePayload)
    {
        pod.model->inject(FakeBtPod::dataFrame(framePayload));
    }

    DeviceIOTest::FakeSysfs tree;
    std::string port;
    BtTest::InProcessPod pod;

private:
    Weft::Blocks::Bluetooth::BtPortList::Scope _root;

protected:
    BlockTest::BlockHarness harness;

private:
    int _made = 0;
};

} // namespace

TEST_F(Tmbl2BtTest, PortsComeFromTheDeviceTree)
{
    tree.devNode("ABC1");
    tree.tty("ttyUSB0", tree.interfaceOf(tree.usbDevice("1-2", "0403", "6001"), "1-2:1.0"));
    BlockTest::TestedBlock& made = block(false);
    const std::vector<std::string> expected = {port, tree.root() + "/dev/ttyUSB0"};
    EXPECT_EQ(dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
                  made.filter().getProperty("Port"))
                  .getChoices(),
              expected);
    EXPECT_TRUE(writable(made, "Connect"));
    EXPECT_TRUE(writable(made, "Port"));
    EXPECT_FALSE(writable(made, "Transmission"));
    EXPECT_FALSE(writable(made, "Led"));
    EXPECT_EQ(made.get("Frequency"), "100");

    DeviceIOTest::FakeSysfs empty;
    empty.devNode("ABC1");
    Weft::Blocks::Bluetooth::BtPortList::Scope emptyRoot(empty.root());
    BlockTest::TestedBlock& none = block(false);
    EXPECT_FALSE(writable(none, "Connect"));
    EXPECT_FALSE(writable(none, "Port"));
}

TEST_F(Tmbl2BtTest, ConnectionStatesAndFailures)
{
    BlockTest::TestedBlock& made = block(false);
    pod.model->setSilent(true);
    const Poco::Timestamp start = pod.time.now();
    BlockTest::expectFailure([&made] { made.set("Connect", "1"); }, "I/O error",
                             "Could not connect to Tumblet");
    EXPECT_EQ(pod.time.now() - start, 30 * 200 * 1000);
    EXPECT_FALSE(pod.isChannelHeld());
    EXPECT_EQ(made.get("Connect"), "0");

    pod.model->setSilent(false);
    made.set("Connect", "1");
    made.set("Connect", "1");
    EXPECT_EQ(pod.opened, 2) << "one failed, one kept: the second true opens nothing";
    EXPECT_EQ(pod.lastTimeout, 200);
    EXPECT_FALSE(writable(made, "Port"));
    EXPECT_TRUE(writable(made, "Transmission"));
    EXPECT_TRUE(writable(made, "Led"));
    pod.model->takeRequests();
    made.set("Transmission", "1");
    EXPECT_EQ(pod.model->reg(0x81), 13333) << "100 Hz";
    EXPECT_FALSE(writable(made, "Led"));
    EXPECT_FALSE(writable(made, "Frequency"));
    pod.model->takeRequests();
    made.set("Connect", "0");
    EXPECT_EQ(pod.countRequests(2, 0x86, 0x0000), 30) << "stopped before the port closed";
    EXPECT_EQ(made.get("Transmission"), "0");
    EXPECT_TRUE(writable(made, "Port"));
    EXPECT_TRUE(writable(made, "Frequency"));
    EXPECT_FALSE(writable(made, "Transmission"));
    EXPECT_FALSE(pod.isChannelHeld());
    made.set("Connect", "0");
    EXPECT_EQ(pod.opened, 2);
}

TEST_F(Tmbl2BtTest, CommandFailuresAreNamed)
{
    BlockTest::TestedBlock& made = block();
    pod.channel->failWrites = true;
    BlockTest::expectFailure([&made] { made.set("Led", "0"); }, "I/O error",
                             "Could not change led status");
    BlockTest::expectFailure([&made] { made.set("Transmission", "1"); }, "I/O error",
                             "Could not start tx");
    EXPECT_EQ(made.get("Transmission"), "0");
    EXPECT_TRUE(writable(made, "Led"));
    pod.channel->failWrites = false;
    made.set("Transmission", "1");
    pod.channel->failWrites = true;
    BlockTest::expectFailure([&made] { made.set("Transmission", "0"); }, "I/O error",
                             "Could not stop tx");
    EXPECT_EQ(made.get("Transmission"), "1");
    pod.channel->failWrites = false;
}

TEST_F(Tmbl2BtTest, DisconnectingAPodOutOfReachLetsThePortGo)
{
    BlockTest::TestedBlock& made = block(true, true);
    pod.channel->failWrites = true;
    made.set("Connect", "0");
    EXPECT_EQ(made.get("Connect"), "0");
    EXPECT_EQ(made.get("Transmission"), "0");
    EXPECT_TRUE(writable(made, "Port"));
    EXPECT_FALSE(writable(made, "Transmission"));
    EXPECT_FALSE(pod.isChannelHeld());
    EXPECT_TRUE(BtTest::logged(harness, "Could not stop tx"));

    pod.channel->failWrites = false;
    made.set("Connect", "1");
    EXPECT_EQ(made.get("Connect"), "1");
    EXPECT_TRUE(pod.isChannelHeld());
}

TEST_F(Tmbl2BtTest, PayloadsDecodeAsTheTableSays)
{
    const std::vector<std::vector<std::string>> table =
        BlockTest::readCsvRows(TMBL2BT_DECODE_TABLE);
    BlockTest::TestedBlock& made = block(true, true);
    for (const std::vector<std::string>& cell : table)
    {
        SCOPED_TRACE(cell[0]);
        const std::string data = DeviceIOTest::fromHex(cell[1]);
        const int counter =
            (static_cast<unsigned char>(data[1]) << 8) | static_cast<unsigned char>(data[2]);
        made.set("Transmission", "0");
        made.set("Transmission", "1");
        pod.drain();
        send(payload((counter + 65535) & 0xFFFF));
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(made.output("3a"))) << "the first frame after a start";
        send(data);
        harness.pass();
        const double time = counter / 100.0;
        EXPECT_TRUE(BlockTest::isOutput(made.output("3a"), BlockTest::row(cell[2]), time));
        EXPECT_TRUE(BlockTest::isOutput(made.output("3m"), BlockTest::row(cell[3]), time));
        EXPECT_TRUE(BlockTest::isOutput(made.output("Button"), BlockTest::row(cell[4]), time));
        EXPECT_TRUE(BlockTest::isOutput(made.output("Battery"), BlockTest::row(cell[5]), time));
        // The first counter after a start is a step from 0, its gap counted as lost.
        const double ratio = counter >= 200 ? (counter - 1.0) / counter : 0.0;
        EXPECT_TRUE(BlockTest::isOutput(
            made.output("Frame"), BlockTest::matrix(1, 3, {double(counter), ratio, 100}), time));
    }
    EXPECT_EQ(table.size(), 4u);
}

TEST_F(Tmbl2BtTest, OtherKindsAreDroppedAndLossesCounted)
{
    BlockTest::TestedBlock& made = block(true, true);
    send(payload(0));
    harness.pass();
    send(payload(1, 1));
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(made.output("Frame"))) << "kind 1";
    for (int counter = 1; counter <= 200; ++counter)
    {
        if (counter == 12)
            continue;
        send(payload(counter));
        harness.pass();
        ASSERT_TRUE(made.output("Frame")) << counter << ": the kind-1 frame left the counter alone";
        const double ratio = made.output("Frame")->value(0, 1);
        EXPECT_DOUBLE_EQ(ratio, counter == 200 ? 0.005 : 0.0) << counter;
    }
    send(payload(250));
    harness.pass();
    EXPECT_DOUBLE_EQ(made.output("Frame")->time, 2.5);
}

TEST(Tmbl2BtPtyTest, StreamsFromARealPort)
{
    auto model = std::make_shared<FakeBtPod>(FakeBtPod::Kind::Tumblet2);
    RadioFake::PtyPeer peer(model);
    DeviceIOTest::FakeSysfs tree;
    tree.devNode("rfcomm0", peer.slavePath());
    Weft::Blocks::Bluetooth::BtPortList::Scope root(tree.root());
    BlockTest::BlockHarness harness(
        std::make_unique<Weft::Blocks::Bluetooth::TMBL2BlueToothInternalPlugin>());
    BlockTest::TestedBlock& block = harness.create("FilterTMBL2BlueTooth");
    block.set("Frequency", "200");
    block.set("Connect", "1");
    EXPECT_TRUE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));
    block.set("Transmission", "1");
    int outputs = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outputs < 5 && std::chrono::steady_clock::now() < end)
    {
        harness.pass();
        if (block.output("Frame"))
        {
            ++outputs;
            EXPECT_DOUBLE_EQ(block.output("Frame")->time, block.output("Frame")->value(0, 0) / 200);
        }
    }
    EXPECT_EQ(outputs, 5);
    block.set("Connect", "0");
    EXPECT_FALSE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));
}
