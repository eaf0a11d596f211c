// Network size, the checks before a start, and deleting a streaming block.
#include "Tmbl2TestSupport.h"

#include "WeftTest/ExpectFailure.h"

using namespace Tmbl2Test;
using WeftTest::expectFailure;

namespace
{

// Consecutive serials from 0xA00020, each followed by a space, so the text ends in one; a count of
// 0 gives an empty list.
std::string serialText(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += Weft::Blocks::PodBlocks::podSerialText(0xA00020 + static_cast<unsigned>(i)) + " ";
    return text;
}

class Tmbl2NetworkTest : public Tmbl2Fixture
{
};

} // namespace

TEST_F(Tmbl2NetworkTest, TheNetworkSizeDependsOnTheFrequency)
{
    for (int frequency = 25; frequency <= 200; frequency += 25)
    {
        SCOPED_TRACE(frequency);
        // Up to 100 Hz a network takes 16 pods, above that 8: at 100 the list of 17 is refused, at
        // 125 already the list of 9.
        const int largest = frequency <= 100 ? 16 : 8;
        BlockTest::TestedBlock& tested =
            harness.create("FilterTMBL2", "f" + std::to_string(frequency));
        tested.set("Frequency", std::to_string(frequency));
        tested.set("serial", "A00012");
        // One pod too many must be refused as a whole: the serial text and the pin group from
        // before the attempt both stay in place.
        expectFailure([&] { tested.set("serial", serialText(largest + 1)); }, "Out of range",
                      "Too many tmbls in the Network");
        EXPECT_EQ(tested.get("serial"), "A00012");
        std::vector<std::string> outputs;
        tested.filter().getOutputPins().enumerate(outputs);
        EXPECT_EQ(outputs.size(), 9u) << "the one pod's group stays";
        tested.set("serial", serialText(largest));
        // Assigning an empty list first keeps the nine names found above out of the count. With 16
        // pods 144 outputs are expected, with 8 pods 72.
        tested.filter().getOutputPins().enumerate(outputs = {});
        EXPECT_EQ(outputs.size(), 9u * static_cast<unsigned>(largest));
        harness.destroy(tested);
    }
}

// The cases carry several faults at once, so the error reported shows which check comes first. The
// first case has an absent pod, one of the wrong type and one with old firmware, and only the
// absent pod may be named. The second has wrong types and old firmware, and must name both wrong
// pods.
TEST_F(Tmbl2NetworkTest, AStartChecksReachThenTypeThenFirmware)
{
    struct Pod
    {
        unsigned serial;
        int hardwareType; // 0: not on the rig
        int major;
    };
    struct Case
    {
        const char* name;
        std::vector<Pod> pods;
        const char* kind; // null: starts
        const char* message;
    };
    const Case cases[] = {
        {"unreachable first",
         {{0xA00012, 2, 2}, {0xA00013, 0, 2}, {0xA00014, 1, 1}},
         "I/O error",
         "Could not reach tumblets 0xA00013"},
        {"then the type",
         {{0xA00012, 2, 1}, {0xA00013, 1, 1}, {0xA00014, 3, 2}},
         "No permission",
         "Tumblet(s) are inappropriate device(s) 0xA00012 0xA00014"},
        {"then old firmware in a network",
         {{0xA00012, 1, 2}, {0xA00013, 1, 1}},
         "Not implemented",
         "Network capacity is limited with current tumblet firmware, upgrade to latest firmware"},
        {"a single old pod", {{0xA00012, 1, 1}}, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A rig for each case, so that pods added for one case can't be reached in the next.
        PodBlockTest::RadioRig own;
        std::vector<unsigned> serials;
        for (const Pod& pod : c.pods)
        {
            // A pod of type 0 stays in the serial list but is not added to the rig, which makes it
            // unreachable.
            if (pod.hardwareType)
                own.addPod(pod.serial, 2, pod.hardwareType, pod.major);
            serials.push_back(pod.serial);
        }
        BlockTest::TestedBlock& tested = harness.create("FilterTMBL2", c.name);
        std::string text;
        for (unsigned serial : serials)
            text += Weft::Blocks::PodBlocks::podSerialText(serial) + " ";
        tested.set("serial", text);
        tested.set("connection", "1");
        expectStart(tested, c.kind, c.message);
        // A refused start must leave the controller on RF code 0, as it was before the pods were
        // tried.
        if (c.kind)
        {
            EXPECT_EQ(own.device->rfCode(), 0);
        }
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}

TEST_F(Tmbl2NetworkTest, DeletingAStreamingBlockStopsThePodsAndClosesTheController)
{
    BlockTest::TestedBlock& tested = block({0xA00012, 0xA00013});
    harness.passes(3);
    ASSERT_TRUE(rig.pod(0xA00013).streamEnabled());
    // Destroyed while still streaming, with no stop or disconnect beforehand: the block's own
    // teardown must stop both pods, clear the top bit of the controller's period register and
    // release the channel.
    harness.destroy(tested);
    EXPECT_FALSE(rig.pod(0xA00012).streamEnabled());
    EXPECT_FALSE(rig.pod(0xA00013).streamEnabled());
    EXPECT_EQ(rig.device->reg(RadioFake::FakeController::kTdmaPeriod) & 0x8000, 0);
    EXPECT_FALSE(rig.factory->isChannelHeld());
}
