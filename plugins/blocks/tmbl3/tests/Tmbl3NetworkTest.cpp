// Network size and the checks before a start.
#include "Tmbl3TestSupport.h"

#include "WeftTest/ExpectFailure.h"

using namespace Tmbl3Test;
using WeftTest::expectFailure;

namespace
{

class Tmbl3NetworkTest : public Tmbl3Fixture
{
};

} // namespace

// Asks for the pod limit at several frequencies with different controllers. With no controller or
// an older one the limit is 5 throughout; from firmware 0.10 it falls as the frequency rises.
TEST_F(Tmbl3NetworkTest, TheNetworkSizeDependsOnController)
{
    struct Case
    {
        const char* name;
        int generation; // 0: no controller connected
        int major;
        int minor;
        std::vector<std::pair<int, unsigned>> sizes; // frequency, pods
    };
    // Versions compare part by part, not as decimals: 0.10 is newer than 0.9 and so allows 16 pods
    // at 100.
    const Case cases[] = {
        {"disconnected", 0, 1, 0, {{50, 5}, {100, 5}, {200, 5}}},
        {"hardware type 2", 1, 2, 0, {{50, 5}, {100, 5}}},
        {"controller firmware 0.9", 2, 0, 9, {{50, 5}, {100, 5}}},
        {"controller firmware 0.10", 2, 0, 10, {{100, 16}, {125, 8}, {150, 8}, {200, 5}}},
        {"controller firmware 1.0",
         2,
         1,
         0,
         {{25, 16}, {100, 16}, {125, 8}, {150, 8}, {175, 5}, {200, 5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Generation 0 still needs a valid rig, but the block is never connected to it.
        PodBlockTest::RadioRig own(c.generation ? c.generation : 2, c.major, c.minor);
        BlockTest::TestedBlock& tested = harness.create("FilterTMBL3", c.name);
        if (c.generation)
            tested.set("connection", "1");
        for (const auto& size : c.sizes)
        {
            SCOPED_TRACE(size.first);
            EXPECT_EQ(filter(tested).maxPods(size.first), size.second);
        }
        tested.set("connection", "0");
        harness.destroy(tested);
    }
    BlockTest::TestedBlock& tested = harness.create("FilterTMBL3", "refused");
    tested.set("Frequency", "50");
    // Six serials exceed the 5 allowed without a controller. The list is refused as a whole, so
    // the property stays empty instead of keeping the first five.
    expectFailure([&] { tested.set("serial", "A00020 A00021 A00022 A00023 A00024 A00025"); },
                  "Out of range", "Too many tmbls in the Network");
    EXPECT_EQ(tested.get("serial"), "");
}

// The failing cases carry more than one fault where possible, so the message shows which check
// comes first: reach, then type, then firmware.
TEST_F(Tmbl3NetworkTest, AStartChecksReachTypeFirmwareAndCapacity)
{
    struct Pod
    {
        unsigned serial;
        int type; // 0: not on the rig
        int major;
        int minor;
    };
    struct Case
    {
        const char* name;
        std::vector<Pod> pods;
        const char* kind; // null: starts
        const char* message;
        const char* types;
        const char* firmware;
    };
    // The controller here would take 16 pods at 100, so the refusal of a fourth pod comes from the
    // pods' firmware 1.11. In the third case the serials sort to 12, 13, 14, giving the types 3,
    // 6, 3.
    const Case cases[] = {
        {"three pods of firmware 1.11",
         {{0xA00012, 3, 1, 11}, {0xA00013, 3, 1, 11}, {0xA00014, 3, 1, 11}},
         nullptr,
         "",
         " 3 3 3",
         "1.11"},
        {"a fourth one is too many for that firmware",
         {{0xA00012, 3, 1, 11}, {0xA00013, 3, 1, 11}, {0xA00014, 3, 1, 11}, {0xA00015, 3, 1, 11}},
         "Not implemented",
         "Network capacity is limited with current tumblet firmware, upgrade to latest firmware",
         "",
         "1.11"},
        {"types in serial order, firmware of the lowest serial",
         {{0xA00014, 3, 2, 1}, {0xA00012, 3, 1, 15}, {0xA00013, 6, 2, 0}},
         nullptr,
         "",
         " 3 6 3",
         "1.15"},
        {"unreachable first",
         {{0xA00012, 4, 2, 0}, {0xA00013, 0, 2, 0}},
         "I/O error",
         "Could not reach tumblets 0xA00013",
         "",
         "2.0"},
        {"then the type",
         {{0xA00012, 4, 15, 0}, {0xA00013, 3, 2, 0}},
         "No permission",
         "Tumblet(s) are inappropriate device(s) :  0xA00012",
         "",
         "15.0"},
        {"then corrupted firmware",
         {{0xA00012, 3, 15, 0}, {0xA00013, 3, 2, 0}},
         "Illegal state",
         "Tumblet's Firmware may be corrupted :  0xA00012, upgrade to latest firmware",
         "",
         "15.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PodBlockTest::RadioRig own(2, 1, 0);
        std::vector<unsigned> listed;
        for (const Pod& pod : c.pods)
        {
            // A pod of type 0 is left off the rig but stays in the serial list, which makes it
            // unreachable.
            if (pod.type)
                own.addPod(pod.serial, 3, pod.type, pod.major, pod.minor);
            listed.push_back(pod.serial);
        }
        BlockTest::TestedBlock& tested = harness.create("FilterTMBL3", c.name);
        tested.set("Frequency", "100");
        tested.set("serial", serialText(listed));
        tested.set("connection", "1");
        expectStart(tested, c.kind, c.message);
        // The types stay empty after a failed check, while the firmware is already shown.
        EXPECT_EQ(tested.get("Sensor types"), c.types);
        EXPECT_EQ(tested.get("Tmbl FW"), c.firmware);
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}

// A failed start must not leave its result behind, or the upgraded pod would be refused again.
TEST_F(Tmbl3NetworkTest, AFailedCheckRunsAgainAtTheNextStart)
{
    rig.addPod(kSerial, 3, 0, 15);
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    expectFailure([&] { tested.set("transmission", "1"); }, "Illegal state",
                  "Tumblet's Firmware may be corrupted :  0xA00012, upgrade to latest firmware");
    // The pod is upgraded meanwhile: it comes back with its new version.
    tested.set("connection", "0");
    // Register 0x80 is read at the next start; this value shows up below as type 3 and firmware
    // 2.0.
    rig.device->pod(kSerial)->setReg(0x80, 0x320);
    tested.set("connection", "1");
    tested.set("transmission", "1");
    EXPECT_EQ(tested.get("Tmbl FW"), "2.0");
    EXPECT_EQ(tested.get("Sensor types"), " 3");
}

// The first start passed with good firmware. Since the register changes only afterwards, the
// second start can fail only if Switch Off made the block drop what it had learnt and ask the pod
// again.
TEST_F(Tmbl3NetworkTest, SwitchOffMakesTheNextStartCheckThePodsAgain)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    tested.set("transmission", "0");
    tested.command("Switch Off");
    // The pod comes back from its restart in its protected area.
    rig.pod(kSerial).setReg(0x80, 0x3F0);
    expectFailure([&] { tested.set("transmission", "1"); }, "Illegal state",
                  "Tumblet's Firmware may be corrupted :  0xA00012, upgrade to latest firmware");
}
