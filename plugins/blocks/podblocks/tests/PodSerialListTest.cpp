// The "serial" text: parsing, slots, and all-or-nothing changes of the lists.
#include "PodBlockFixture.h"

using namespace PodBlockTest;

namespace
{

class PodSerialListTest : public PodBlockFixture
{
};

using Slots = std::map<unsigned, int>;

} // namespace

TEST_F(PodSerialListTest, TextsGiveSlotsInListOrderOrAreRefused)
{
    struct Case
    {
        const char* text;
        Slots slots;
        const char* kind; // null: accepted
        const char* message;
    };
    // Commas, semicolons and spaces all separate, and several in a row count as one. The slot is
    // the position in the text, not the order of the serials: "  A00014 ;; A00012 " gives A00014
    // slot 0 and A00012 slot 1.
    const Case cases[] = {
        {"A00012, A00013;A00014", {{0xA00012, 0}, {0xA00013, 1}, {0xA00014, 2}}, nullptr, ""},
        {"  A00014 ;; A00012 ", {{0xA00014, 0}, {0xA00012, 1}}, nullptr, ""},
        {"0xA00012", {{0xA00012, 0}}, nullptr, ""},
        {"a00012 A00012", {}, "Exists", "A00012 repeted several times"},
        {"xyz", {}, "Syntax error", "Not a valid hexadecimal integer"},
        {"A00012 12G", {}, "Syntax error", "Not a valid hexadecimal integer"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TestPodBlock& block = makeBlock(std::string("block ") + c.text);
        if (c.kind)
        {
            expectFailure([&] { set(block, "serial", c.text); }, c.kind, c.message);
            // A refused text leaves the earlier value, which is empty for a new block; the valid
            // A00012 in front of "12G" must not get in either.
            EXPECT_EQ(get(block, "serial"), "");
            EXPECT_TRUE(block.slots().empty());
            continue;
        }
        set(block, "serial", c.text);
        // The text is kept as it was typed, with its spacing, separators and prefix, and not
        // rewritten from the parsed serials.
        EXPECT_EQ(get(block, "serial"), c.text);
        EXPECT_EQ(block.slots(), c.slots);
        EXPECT_EQ(block.groups.size(), c.slots.size());
    }
}

TEST_F(PodSerialListTest, AnEmptyTextRemovesEveryPodAndStopsTransmissionBeingWritable)
{
    TestPodBlock& block = connectedBlock({0xA00012, 0xA00013});
    EXPECT_TRUE(writable(block, "transmission"));
    EXPECT_EQ(block.pods.size(), 2u);

    set(block, "serial", "");
    EXPECT_TRUE(block.slots().empty());
    EXPECT_TRUE(block.groups.empty());
    EXPECT_TRUE(block.pods.empty());
    // Transmission needs at least one pod in the list, so it closes although the block is still
    // connected.
    EXPECT_FALSE(writable(block, "transmission"));
}

TEST_F(PodSerialListTest, ARefusedTextLeavesListsPodsAndPinsAsTheyWere)
{
    TestPodBlock& block = connectedBlock({0xA00012, 0xA00013});
    // Lowered after both pods are in, so the present list just fits and the third refused text
    // exceeds it by one.
    block.podLimit = 2;
    // Kept to compare by address: equal serials could also come from objects that were deleted and
    // made again, which would break whoever holds them.
    const TestPod* pod = block.pods[0].get();
    const unsigned* group = block.groups[1].get();

    // Each text starts with a valid serial and fails later: on a word that does not parse, on a
    // duplicate and on the pod limit. Duplicates are found whatever their case, and the message
    // quotes the second one as typed, here "a00014".
    const std::pair<const char*, const char*> refused[] = {
        {"A00014 xyz", "Not a valid hexadecimal integer"},
        {"A00014 a00014", "a00014 repeted several times"},
        {"A00012 A00013 A00014", "Too many tmbls in the Network"},
    };
    for (const auto& text : refused)
    {
        SCOPED_TRACE(text.first);
        // Catches the common base class because the refusals are of different kinds; the message
        // tells them apart.
        try
        {
            set(block, "serial", text.first);
            ADD_FAILURE() << "accepted";
        }
        catch (const Poco::Exception& error)
        {
            EXPECT_EQ(error.message(), text.second);
        }
        EXPECT_EQ(get(block, "serial"), "A00012 A00013");
        EXPECT_EQ(block.podSerials(), (std::vector<unsigned>{0xA00012, 0xA00013}));
        EXPECT_EQ(block.pinSerials(), (std::vector<unsigned>{0xA00012, 0xA00013}));
        EXPECT_EQ(block.pods[0].get(), pod);
        EXPECT_EQ(block.groups[1].get(), group);
    }
    // connectedBlock took the requests of the connect away, so an empty list covers all three
    // refusals: the text is checked before the radio is used.
    EXPECT_TRUE(rig.requests().empty()) << "nothing reached the radio";
}

TEST_F(PodSerialListTest, ObjectsOfSerialsThatStayMoveWithThem)
{
    TestPodBlock& block = connectedBlock({0xA00012, 0xA00013});
    // A00013 is about to move from position 1 to 0. Its pod and pin group must be the same objects
    // there, while A00012 goes and A00014 gets new ones.
    const TestPod* kept = block.pods[1].get();
    const unsigned* keptGroup = block.groups[1].get();

    set(block, "serial", "A00013 A00014");
    EXPECT_EQ(block.slots(), (Slots{{0xA00013, 0}, {0xA00014, 1}}));
    // Pods must be moved together with the slots: a pod left at its old position would get the
    // frames of another slot.
    EXPECT_EQ(block.podPositions(), (Slots{{0xA00013, 0}, {0xA00014, 1}}));
    EXPECT_EQ(block.pods[0].get(), kept);
    EXPECT_EQ(block.groups[0].get(), keptGroup);
    EXPECT_EQ(block.pods[1]->getAddress(), 0xA00014u);
}

TEST_F(PodSerialListTest, PinGroupsFollowTheListWhileDisconnectedPodsOnlyWhileConnected)
{
    TestPodBlock& block = makeBlock();
    set(block, "serial", "A00012 A00013");
    // Groups need the list alone, so they exist before any controller is open.
    EXPECT_EQ(block.groups.size(), 2u);
    EXPECT_TRUE(block.pods.empty());
    rig.addPod(0xA00012);
    set(block, "connection", "1");
    // A00013 is not on the rig and still gets its pod object: connecting builds them from the
    // list, not from what answers.
    EXPECT_EQ(block.pods.size(), 2u);
    set(block, "connection", "0");
    EXPECT_TRUE(block.pods.empty());
    // Disconnecting deletes the pods but not the groups, so pins stay in place over a reconnect.
    EXPECT_EQ(block.groups.size(), 2u);
}
