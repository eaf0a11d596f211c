// Data frames decoded into the pins of the pod that sent them.
#include "Tmbl2TestSupport.h"

#include "BlockTest/OracleTable.h"
#include "BlockTest/PushOrderProbe.h"
#include "DeviceIOTest/Bytes.h"

using namespace Tmbl2Test;

namespace
{

// Column 0 of FrameNb is the frame number; column 1 is the share of lost frames and column 2 the
// frequency. The pin must have an output when this is called.
double frameNumber(const BlockTest::TestedBlock& block, unsigned serial = 0xA00012)
{
    return block.output(pin("FrameNb", serial))->value(0, 0);
}

class Tmbl2DecodeTest : public Tmbl2Fixture
{
};

} // namespace

// Each table row holds a name, a payload in hex, and the expected 3a, 3m, Button and Battery rows,
// in that order.
TEST_F(Tmbl2DecodeTest, PayloadsDecodeAsTheTableSays)
{
    const std::vector<std::vector<std::string>> table = BlockTest::readCsvRows(TMBL2_DECODE_TABLE);
    BlockTest::TestedBlock& tested = block({0xA00012});
    for (const std::vector<std::string>& cell : table)
    {
        SCOPED_TRACE(cell[0]);
        // The pod sends the table's sample; a new start empties the battery window.
        tested.set("transmission", "0");
        // The table holds whole payloads; the pod model is given the part after the first three
        // bytes.
        rig.pod(0xA00012).setSample(DeviceIOTest::fromHex(cell[1]).substr(3));
        tested.set("transmission", "1");
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(tested.output(pin("3a")))) << "first frame after a start";
        harness.pass();
        // The block runs at 200 frames per second here, so frame 1 is due at 0.005 s.
        const double time = frameNumber(tested) / 200.0;
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("3a")), BlockTest::row(cell[2]), time));
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("3m")), BlockTest::row(cell[3]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Button")), BlockTest::row(cell[4]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Battery")), BlockTest::row(cell[5]), time));
    }
    // Without this, an empty or shortened table would let the loop pass with little or nothing
    // checked.
    EXPECT_EQ(table.size(), 7u);
}

TEST_F(Tmbl2DecodeTest, PinsFlushInOrderWithTheFrameTime)
{
    BlockTest::TestedBlock& tested = block({0xA00012});
    // Listed out of order on purpose: the probes are attached in this order, so the expected
    // sequence can't arise from the order of attachment.
    const std::vector<std::string> names = {"Battery", "3mOff", "3a",     "Button", "3aGain",
                                            "FrameNb", "3m",    "3mGain", "3aOff"};
    std::vector<std::string> pushes;
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const std::string& name : names)
    {
        // The probes share one list, which therefore records the order of pushes across pins.
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(name, pushes));
        tested.filter().getOutputPin(pin(name)).addTarget(*probes.back());
    }
    harness.pass();
    EXPECT_TRUE(pushes.empty()) << "the first frame after a start";
    harness.pass();
    EXPECT_EQ(pushes, (std::vector<std::string>{"3a", "3m", "FrameNb", "Button", "Battery",
                                                "3aGain", "3aOff", "3mGain", "3mOff"}));
    const auto& frame = tested.output(pin("FrameNb"));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->value(0, 2), 200.0);
    EXPECT_EQ(frame->time, frame->value(0, 0) / 200.0);
    // The probes are locals, while the block belongs to the fixture's harness and outlives them,
    // so the pins must let go of them here.
    for (std::size_t i = 0; i < names.size(); ++i)
        tested.filter().getOutputPin(pin(names[i])).removeTarget(*probes[i]);
}

namespace
{

// Passes until the frames the controller model had sent are all read, so
// that what the pod model sends next reaches the block in the next pass.
void readQueuedFrames(BlockTest::BlockHarness& harness, PodBlockTest::RadioRig& rig)
{
    // The limit of 1000 passes ends the loop if the queue never runs empty, so a broken reader
    // fails the test instead of hanging it.
    for (int pass = 0; pass < 1000 && !rig.factory->channel()->unread().empty(); ++pass)
        harness.pass();
}

} // namespace

TEST_F(Tmbl2DecodeTest, FrameNumbersGoOnAcrossTheWrapAndCountLostFrames)
{
    BlockTest::TestedBlock& tested = block({0xA00012}, true, false);
    // Frame 65533 comes first after the start and gives no output. The pod's counter is 16 bits
    // wide, so after 65535 it sends 0 and 1, which must be shown as 65536 and 65537.
    rig.pod(0xA00012).setFrameNumber(65533);
    tested.set("transmission", "1");
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(tested.output(pin("FrameNb"))));
    for (double expected : {65534.0, 65535.0, 65536.0, 65537.0})
    {
        harness.pass();
        EXPECT_EQ(frameNumber(tested), expected);
    }

    tested.set("transmission", "0");
    // Frame 0 gives no output and frame 1 is shown as 1, not as a continuation of 65537: a start
    // forgets the wraps counted before.
    rig.pod(0xA00012).setFrameNumber(0);
    tested.set("transmission", "1");
    harness.passes(2);
    EXPECT_EQ(frameNumber(tested), 1.0) << "the counter starts again";
    // Frames already queued carry the old numbering, and the jump below would otherwise not be
    // seen in the very next pass.
    readQueuedFrames(harness, rig);
    const double before = frameNumber(tested);
    // Jumping by 3 leaves out before + 1 and before + 2, which makes two lost frames.
    rig.pod(0xA00012).setFrameNumber(static_cast<int>(before) + 3);
    harness.pass();
    EXPECT_EQ(frameNumber(tested), before + 3);
    // The loss ratio stays 0 until 200 numbers have gone by; at frame 200 it becomes 2 / 200 =
    // 0.01.
    while (frameNumber(tested) < 199)
    {
        harness.pass();
        EXPECT_EQ(tested.output(pin("FrameNb"))->value(0, 1), 0.0) << "before 200 numbers";
    }
    harness.pass();
    EXPECT_EQ(frameNumber(tested), 200.0);
    EXPECT_DOUBLE_EQ(tested.output(pin("FrameNb"))->value(0, 1), 2.0 / 200.0);
}

TEST_F(Tmbl2DecodeTest, FramesOfUnknownSlotsAndRepeatedNumbersAreDropped)
{
    BlockTest::TestedBlock& tested = block({0xA00012});
    harness.passes(2);
    readQueuedFrames(harness, rig);
    const int last = static_cast<int>(frameNumber(tested));

    // Makes the pod send the number the block has just shown. The frame after it must come out as
    // last + 1, so the dropped one leaves the counter as it was.
    rig.pod(0xA00012).setFrameNumber(last);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(tested.output(pin("3a")))) << "a repeated number";
    harness.pass();
    EXPECT_EQ(frameNumber(tested), last + 1.0);

    readQueuedFrames(harness, rig);
    rig.pod(0xA00012).setReg(0x86, 0x0101); // streaming in slot 1, which has no group
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(tested.output(pin("3a"))));
    EXPECT_TRUE(BlockTest::isNoOutput(tested.output(pin("3aGain"))));
    // A frame for a slot without a group is ignored and must not break the connection.
    EXPECT_TRUE(tested.filter().getProperty("connection").serialize() == "1");
}

TEST_F(Tmbl2DecodeTest, TheBatteryIsAveragedOverAFifthOfASecond)
{
    // Frequency and window length in frames: 200 / 5 = 40 and 25 / 5 = 5.
    const std::pair<int, int> cases[] = {{200, 40}, {25, 5}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        BlockTest::TestedBlock& tested = block({0xA00012}, true, false, c.first);
        // The added '\x00' is a single char, so it does append a byte and the sample is 13 bytes
        // long.
        rig.pod(0xA00012).setSample(std::string(12, '\0') + '\x00'); // 12.5 %
        tested.set("transmission", "1");
        // Two passes beyond the window length: the first frame gives no output, and the window
        // must hold nothing but 12.5 before the level changes.
        harness.passes(c.second + 2);
        readQueuedFrames(harness, rig);
        EXPECT_NEAR(tested.output(pin("Battery"))->value(0, 0), 12.5, 1e-9);
        rig.pod(0xA00012).setSample(std::string(12, '\0') + '\x0E'); // 100 %
        for (int frame = 1; frame <= c.second; ++frame)
        {
            harness.pass();
            // The new level replaces the old one frame by frame. With a window of 5, the first
            // frame gives (100 + 4 * 12.5) / 5 = 30.
            const double mean = (100.0 * frame + 12.5 * (c.second - frame)) / c.second;
            ASSERT_NEAR(tested.output(pin("Battery"))->value(0, 0), mean, 1e-9) << frame;
        }
        harness.pass();
        EXPECT_NEAR(tested.output(pin("Battery"))->value(0, 0), 100.0, 1e-9);
        // The next case connects a new block to the same rig, so this one disconnects and is
        // removed first.
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}
