// The VKTNRPLz block on a real serial port: the pod model behind a
// pseudo-terminal, on the real clock.
#include "BtTestSupport.h"

#include "Weft/Blocks/Bluetooth/TMBLVKTNRPLzInternalPlugin.h"

#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"
#include "RadioFake/PtyPeer.h"

#include <gtest/gtest.h>

#include <chrono>

using RadioFake::FakeBtPod;

namespace
{

// Runs the block against a pod model behind a pseudo-terminal, then against a port that cannot be
// opened. The first test connects, streams and disconnects in that order, checking both ends: the
// block's properties and output, and the model reached through the peer. Its waits poll up to this
// limit, so a good run ends early and a stuck one fails instead of hanging.
constexpr std::chrono::seconds kMustHappen{10};

unsigned countOf(const std::string& record)
{
    unsigned count = 0;
    // Bytes 4 to 7 hold the count, least significant first: 01 02 00 00 gives 0x0201 = 513. The
    // record must have at least 8 bytes, and the unsigned cast stops bytes above 0x7F from
    // sign-extending over the higher ones.
    for (int i = 3; i >= 0; --i)
        count = count << 8 | static_cast<unsigned char>(record[4 + static_cast<std::size_t>(i)]);
    return count;
}

} // namespace

TEST(VktnrplzPtyTest, ConnectsStreamsAndClosesThePort)
{
    auto model = std::make_shared<FakeBtPod>(FakeBtPod::Kind::VKTNRPLz, 1, 3);
    RadioFake::PtyPeer peer(model);
    BlockTest::BlockHarness harness(
        std::make_unique<Weft::Blocks::Bluetooth::TMBLVKTNRPLzInternalPlugin>());
    BlockTest::TestedBlock& block = harness.create("FilterTMBLVKTNRPLz");
    block.set("Port", peer.slavePath());
    block.set("Connect", "1");
    EXPECT_EQ(block.get("Tmbl FW"), "1.3");
    EXPECT_EQ(peer.withModel<FakeBtPod>([](FakeBtPod& pod) { return pod.reg(0x8B); }), 0x06);
    EXPECT_TRUE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));

    block.set("Tx", "1");
    std::vector<std::string> records;
    std::vector<double> times;
    const auto end = std::chrono::steady_clock::now() + kMustHappen;
    while (records.size() < 5 && std::chrono::steady_clock::now() < end)
    {
        harness.pass();
        if (const BlockTest::TextOutput& out = block.textOutput("data"))
        {
            records.push_back(out->value);
            times.push_back(out->time);
        }
    }
    ASSERT_EQ(records.size(), 5u);
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].size(), 51u);
        // Time comes from the record's own count, not its arrival: count 513 must carry 2.565.
        EXPECT_DOUBLE_EQ(times[i], countOf(records[i]) / 200.0);
        if (i > 0)
        {
            // Strictly rising but not consecutive, so a gap passes and a repeat fails.
            EXPECT_GT(countOf(records[i]), countOf(records[i - 1]));
        }
    }

    const auto takeRequests = [&peer]
    { return peer.withModel<FakeBtPod>([](FakeBtPod& pod) { return pod.takeRequests(); }); };
    // Drops the requests made by connecting and starting, so that stops holds what came after
    // them.
    takeRequests();
    block.set("Connect", "0");
    std::vector<std::string> stops = takeRequests();
    // The last bytes may still be on their way through the terminal.
    const auto settle = std::chrono::steady_clock::now() + kMustHappen;
    while (stops.size() < 30 && std::chrono::steady_clock::now() < settle)
    {
        const std::vector<std::string> more = takeRequests();
        stops.insert(stops.end(), more.begin(), more.end());
    }
    ASSERT_EQ(stops.size(), 30u);
    // The explicit length keeps the two zero bytes, where a plain literal would end.
    EXPECT_EQ(stops.front(), std::string("\x02\x86\x00\x00", 4));
    EXPECT_FALSE(peer.withModel<FakeBtPod>([](FakeBtPod& pod) { return pod.isStreaming(); }));
    EXPECT_FALSE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));
}

TEST(VktnrplzPtyTest, AMissingPortIsNamed)
{
    BlockTest::BlockHarness harness(
        std::make_unique<Weft::Blocks::Bluetooth::TMBLVKTNRPLzInternalPlugin>());
    BlockTest::TestedBlock& block = harness.create("FilterTMBLVKTNRPLz");
    block.set("Port", "/dev/ttyQB9");
    BlockTest::expectFailure([&block] { block.set("Connect", "1"); }, "I/O error",
                             "Could not open port : /dev/ttyQB9");
    // The failed connect must read back as off, not keep the 1 just set.
    EXPECT_EQ(block.get("Connect"), "0");
    EXPECT_FALSE(BtTest::writable(block, "Tx"));
}
