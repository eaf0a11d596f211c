// Network size and the checks before a start.
#include "Tmbl4TestSupport.h"

#include "WeftTest/ExpectFailure.h"

using namespace Tmbl4Test;
using WeftTest::expectFailure;

namespace
{

// Gives consecutive serials, all different, so the list length equals the network size under test.
// No such pods are put on the rig, since listing them needs no connection.
std::vector<unsigned> serials(int count)
{
    std::vector<unsigned> made;
    for (int i = 0; i < count; ++i)
        made.push_back(0xB00020 + static_cast<unsigned>(i));
    return made;
}

class Tmbl4NetworkTest : public Tmbl4Fixture
{
};

} // namespace

TEST_F(Tmbl4NetworkTest, TheNetworkSizeDependsOnTheFrequency)
{
    // 100 and 125 lie on either side of the limit, and 100 itself still allows 16 pods.
    for (int frequency : {25, 100, 125, 200})
    {
        SCOPED_TRACE(frequency);
        const int largest = frequency <= 100 ? 16 : 8;
        BlockTest::TestedBlock& tested =
            harness.create("FilterTMBL4", "f" + std::to_string(frequency));
        // Set before the serials, because the frequency decides how many of them are accepted.
        tested.set("Frequency", std::to_string(frequency));
        // One pod too many is refused as soon as the list is set, not at the start.
        expectFailure([&] { tested.set("serial", serialText(serials(largest + 1))); },
                      "Out of range", "Too many tmbls in the Network");
        tested.set("serial", serialText(serials(largest)));
        std::vector<std::string> outputs;
        tested.filter().getOutputPins().enumerate(outputs);
        // Seven sample outputs and six calibration outputs per pod make 13, so 16 pods give 208
        // and 8 pods give 104.
        EXPECT_EQ(outputs.size(), 13u * static_cast<unsigned>(largest));
        harness.destroy(tested);
    }
}

TEST_F(Tmbl4NetworkTest, AStartChecksReachThenTypeThenFirmware)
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
    // The first case also contains a pod of the wrong type, so its message shows that reach is
    // checked before type. In the last case the firmware is just as old as in the third, but the
    // pod is alone.
    const Case cases[] = {
        {"unreachable first",
         {{0xB00012, 1, 1}, {0xB00013, 0, 1}},
         "I/O error",
         "Could not reach tumblets 0xB00013"},
        {"then the type",
         {{0xB00012, 1, 1}, {0xB00013, 3, 1}},
         "No permission",
         "Tumblet(s) are inappropriate device(s) 0xB00012"},
        {"then old firmware in a network",
         {{0xB00012, 3, 0}, {0xB00013, 3, 1}},
         "Data error",
         "Tumblets are not compatible (upgrade them)"},
        {"a single old pod", {{0xB00012, 3, 0}}, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A rig of its own for each case keeps the pods of one case from answering in the next,
        // where the same serials return with other types.
        PodBlockTest::RadioRig own;
        std::vector<unsigned> listed;
        for (const Pod& pod : c.pods)
        {
            // A pod with type 0 is listed all the same, which makes it unreachable.
            if (pod.hardwareType)
                own.addPod(pod.serial, 4, pod.hardwareType, pod.major);
            listed.push_back(pod.serial);
        }
        BlockTest::TestedBlock& tested = harness.create("FilterTMBL4", c.name);
        tested.set("serial", serialText(listed));
        tested.set("connection", "1");
        expectStart(tested, c.kind, c.message);
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}
