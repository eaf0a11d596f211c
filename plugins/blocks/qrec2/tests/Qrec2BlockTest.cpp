// The QREC2 block reading the logger model through a pseudo-terminal.
#include "Weft/Blocks/Qrec2/QREC2InternalPlugin.h"

#include "BlockTest/BlockHarness.h"
#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"
#include "RadioFake/FakeQrec2.h"
#include "RadioFake/PtyPeer.h"

#include <gtest/gtest.h>

#include <memory>

using RadioFake::FakeQrec2;
using Values = std::array<std::int16_t, 9>;

namespace
{

// Passes beyond one per byte: each waits at most the 10 ms read time-out,
// which covers the peer's 5 ms polling.
constexpr int kSpareSteps = 30;

// Both 16-bit extremes and mixed signs, to catch a wrong sign or byte order; the first eight
// differ, so swapped axes show.
const Values kValues = {1, -2, 3, -4, 5, -6, 32767, -32768, 0};

// Joins a logger model, a pseudo-terminal and the plug-in's block, already connected when a test
// body starts. Tests inject bytes into the model and look at what the pins flushed.
class Qrec2BlockTest : public ::testing::Test
{
protected:
    Qrec2BlockTest()
        : model(std::make_shared<FakeQrec2>(0)), peer(model),
          harness(std::make_unique<Weft::Blocks::Qrec2::QREC2InternalPlugin>()),
          block(harness.create("QREC2BT", "logger"))
    {
        // "Port" must come first: connecting opens the named port and then makes the property
        // read-only.
        block.set("Port", peer.slavePath());
        block.set("Connect", "1");
    }

    // Sends the bytes and runs the block over them; the outputs of "3a" meanwhile.
    std::vector<BlockTest::Sample> send(const std::string& bytes)
    {
        peer.withModel<FakeQrec2>([&bytes](FakeQrec2& logger) { logger.inject(bytes); });
        const std::size_t before = block.outputs("3a").size();
        // The block reads one byte a pass, so the pass count must grow with the bytes sent.
        harness.passes(static_cast<int>(bytes.size()) + kSpareSteps);
        std::vector<BlockTest::Sample> samples;
        const std::vector<BlockTest::PassOutput>& all = block.outputs("3a");
        // Starts at the entries of this call; a pass without a flush has an empty entry.
        for (std::size_t i = before; i < all.size(); ++i)
            if (all[i])
                samples.push_back(*all[i]);
        return samples;
    }

    // The last flushed value of a pin.
    CvxMatrixXd last(const std::string& pin) const
    {
        const std::vector<BlockTest::PassOutput>& all = block.outputs(pin);
        for (auto at = all.rbegin(); at != all.rend(); ++at)
            if (*at)
                return (*at)->value;
        // An empty matrix if the pin never sent, which fails a comparison instead of crashing.
        return {};
    }

    // Reaches getSampleRate() and getBacklog(), which are read from the concrete block class.
    Weft::Blocks::Qrec2::QREC2BT& logger() const
    {
        return dynamic_cast<Weft::Blocks::Qrec2::QREC2BT&>(block.filter());
    }

    // The order counts: the peer is built on the model, and the block is a reference to what the
    // harness created.
    std::shared_ptr<FakeQrec2> model;
    RadioFake::PtyPeer peer;
    BlockTest::BlockHarness harness;
    BlockTest::TestedBlock& block;
};

// Frames with consecutive counters cut to 16 bits, so 65536 is sent as 0.
std::string frames(int first, int count, const Values& values = kValues)
{
    std::string bytes;
    for (int counter = first; counter < first + count; ++counter)
        bytes += FakeQrec2::frame(counter & 0xFFFF, values);
    return bytes;
}

} // namespace

// Three frames are 81 bytes. Byte 28 releases frame 1, which only starts the count, and byte 55
// releases frame 2. The 27 bytes of frame 3 wait until one more byte comes.
TEST_F(Qrec2BlockTest, AFrameIsOutOnlyOnceTheNextOneBegins)
{
    EXPECT_TRUE(send(frames(1, 3)).size() == 1) << "the first is dropped, the third incomplete";
    EXPECT_EQ(last("Frame"), BlockTest::matrix(1, 3, {2, 0, 200}));
    const std::vector<BlockTest::Sample> third = send("\x55");
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].value, BlockTest::matrix(1, 3, {1, -2, 3}));
    EXPECT_DOUBLE_EQ(third[0].time, 3 / 200.0);
    EXPECT_EQ(last("3m"), BlockTest::matrix(1, 3, {-4, 5, -6}));
    EXPECT_EQ(last("3g"), BlockTest::matrix(1, 3, {32767, -32768, 0}));
    EXPECT_EQ(last("Battery"), BlockTest::matrix(1, 1, {7}));
}

TEST_F(Qrec2BlockTest, GarbageAndBrokenHeadersCostOnlyTheirFrame)
{
    // This frame stays buffered; the first garbage byte of the next send releases it as the start
    // of the count.
    send(frames(1, 1));
    EXPECT_EQ(send(std::string("\x55\xAA\x00\x13\x55", 5) + frames(2, 1) + "\x55").size(), 1u)
        << "garbage before a header is dropped";
    std::string broken = frames(3, 1);
    // Breaks the last header byte, so the search passes over frame 3 and stops at frame 4.
    broken[5] = '\x00';
    EXPECT_EQ(send(broken + frames(4, 2) + "\x55").size(), 2u);
    // Counter 3 never arrived, yet the loss ratio expected at count 5 is still 0: it need not
    // change with the very next frame.
    EXPECT_EQ(last("Frame"), BlockTest::matrix(1, 3, {5, 0, 200}));
}

TEST_F(Qrec2BlockTest, CountsWrapRepeatsDropAndGapsCountAsLost)
{
    // Counter 0 first: the next differences start from it.
    send(frames(0, 1));
    std::string bytes;
    for (int counter = 1; counter <= 200; ++counter)
        if (counter != 12)
            bytes += FakeQrec2::frame(counter, kValues);
    // The repeated 200 is itself whole only with the trailing byte, so its refusal is really
    // tested.
    bytes += FakeQrec2::frame(200, kValues) + "\x55";
    const std::vector<BlockTest::Sample> out = send(bytes);
    // Counters 1 to 200 without 12 are 199 frames, and one lost in 200 gives the 0.005 below.
    EXPECT_EQ(out.size(), 199u) << "the repeated 200 gives nothing";
    EXPECT_EQ(last("Frame"), BlockTest::matrix(1, 3, {200, 0.005, 200}));

    // The trailing 55 of the last send now stands before the header and is dropped as garbage. The
    // count goes from 200 to 65535, and the wrap to counter 0 makes it 65536.
    send(FakeQrec2::frame(65535, kValues) + FakeQrec2::frame(0, kValues, 1) + "\x55");
    EXPECT_EQ(last("Frame")(0, 0), 65536);
    EXPECT_EQ(last("Button"), BlockTest::matrix(1, 1, {1}));
}

// Choices are set by index, so "1" is 100 Hz. Going from counter 0 to 300 loses 299 frames, and
// 300 / 100 stamps 3.0 s.
TEST_F(Qrec2BlockTest, FrequencyStampsTheTime)
{
    block.set("Frequency", "1");
    EXPECT_EQ(logger().getSampleRate(), 100);
    send(frames(0, 1));
    const std::vector<BlockTest::Sample> out = send(FakeQrec2::frame(300, kValues, 0xFE) + "\x55");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].time, 3.0);
    EXPECT_EQ(last("Frame"), BlockTest::matrix(1, 3, {300, 299.0 / 300.0, 100}));
    EXPECT_EQ(last("Button"), BlockTest::matrix(1, 1, {0})) << "only bit 0 counts";
    block.set("Frequency", "0");
    EXPECT_EQ(logger().getSampleRate(), 50);
}

TEST_F(Qrec2BlockTest, PortAndConnect)
{
    BlockTest::expectFailure([this] { block.set("Port", "/dev/ttyS0"); }, "No permission",
                             "Property 'Port' is not writable");
    EXPECT_TRUE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));
    // Repeating the present state, here and with "0" below, must change nothing and not throw.
    block.set("Connect", "1");
    block.set("Connect", "0");
    EXPECT_FALSE(Poco::DeviceIO::Serial::isPortInUse(peer.slavePath()));
    block.set("Connect", "0");

    // An empty name and a missing device both fail on opening; the block must stay disconnected
    // with "Port" writable, so that another name can be tried.
    for (const char* port : {"", "/dev/ttyQB9"})
    {
        SCOPED_TRACE(port);
        block.set("Port", port);
        EXPECT_THROW(block.set("Connect", "1"), Poco::Exception);
        EXPECT_EQ(block.get("Connect"), "0");
        EXPECT_TRUE(block.filter().getProperty("Port").isWritable());
    }
}

TEST_F(Qrec2BlockTest, AReconnectionStartsFromAnEmptyBuffer)
{
    send(frames(0, 2) + "\x55");
    const std::string next = frames(2, 1, Values{9, 9, 9, 9, 9, 9, 9, 9, 9});
    // With the 55 left over, 21 bytes now wait in the buffer for the rest of their frame.
    send(next.substr(0, 20));
    EXPECT_GT(logger().getBacklog(), 0u);
    block.set("Connect", "0");
    block.set("Connect", "1");
    EXPECT_EQ(logger().getBacklog(), 0u);
    // The rest of the old frame would complete a frame of two streams.
    const std::vector<BlockTest::Sample> out =
        send(next.substr(20) + frames(3, 1) + FakeQrec2::frame(4, Values{}) + "\x55");
    // The 7 leftover bytes have no header and are dropped, leaving frames 3 and 4. Had the buffer
    // survived, the frame of nines would have come out first.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].value, BlockTest::matrix(1, 3, {1, -2, 3}));
    EXPECT_EQ(last("Frame")(0, 0), 4) << "the count goes on over the reconnection";
}

TEST_F(Qrec2BlockTest, ALostLinkDisconnectsWithOneLogLine)
{
    send(frames(0, 2));
    peer.hangUp();
    // The first failing read disconnects; the remaining passes find no channel, so they add no
    // further line.
    EXPECT_NO_THROW(harness.passes(5));
    EXPECT_EQ(block.get("Connect"), "0");
    EXPECT_TRUE(block.filter().getProperty("Port").isWritable());
    int lines = 0;
    // "[logger]" is the name the fixture gave the block; the line has to begin with it.
    for (const std::string& line : harness.logTexts())
        if (line.find("[logger] Link to " + peer.slavePath() + " lost") == 0)
            ++lines;
    EXPECT_EQ(lines, 1);
}
