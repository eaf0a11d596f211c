// Grouping elements of a running flow: the new group's name and place, the
// exported pins that crossing links and the container's exports turn into,
// the refusals that come before any change, and one undo step. Every case
// checks what the recorders at the end of the chains receive.
#include "Bench/Testing/RecorderFlow.h"

#include "Bench/ElementGrouping.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GroupingExceptions.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using ElementHelpers::groupElements;
using Lines = std::vector<std::string>;

// Builds small flows of recorder blocks, groups some of them and compares the tree, the engine
// links, the undo stack and the received numbers with what is expected. A block adds its tag to
// what it receives and passes the sum on, so a received number tells which blocks the data went
// through: A (100) and B (20) in front of C make C receive 120, and C's own tag does not show.
// Most checks compare text lines of the rig's snapshot, where "border" lines are the exported pins
// of groups and "link" lines the links of the tree. Tests that check the undo stack first clear it
// or note its index, because building the flow fills it too.
class GroupElementsTest : public ::testing::Test
{
protected:
    FilterManagerElement* flow() const { return rig.flow(); }
    Project* project() const { return rig.project(); }

    // Group G of the flow with B (tag 20) linked to K (tag 5); G's gin
    // forwards B's input, fed by A (tag 100) of the flow, and G's gout
    // forwards the output of B or K to S of the flow.
    struct Nest
    {
        FilterGroupElement* g;
        FilterElement* b;
        FilterElement* k;
        FilterElement* s;
    };
    // With outOfK the chain to S runs through both inner blocks and S receives 100 + 20 + 5 = 125;
    // without it gout forwards B directly and S receives 120, while K still gets B's output over
    // the inner link. The asynchronous flag concerns only that inner link from B to K; the links
    // outside G use the rig's default kind.
    Nest nest(bool outOfK, bool asynchronous)
    {
        FilterGroupElement* g = flow()->createGroup("G");
        FilterElement* b = rig.recorder(g, "B", 20, {10, 10});
        FilterElement* k = rig.recorder(g, "K", 5, {200, 10});
        rig.link(b, k, asynchronous);
        g->createInputPin("gin")->setExportedPin(b->getInputPin("in"));
        g->createOutputPin("gout")->setExportedPin((outOfK ? k : b)->getOutputPin("out"));
        FilterElement* s = rig.recorder(flow(), "S", 3);
        rig.link(rig.recorder(flow(), "A", 100), g->getInputPin("gin"));
        rig.link(g->getOutputPin("gout"), s);
        return {g, b, k, s};
    }

    // The fixture is constructed anew for each test, so project, flow and undo stack are not
    // shared between tests.
    Testing::RecorderFlow rig{"GroupElementsTest", FIXTURE_PANELS_FOLDER};
};

TEST_F(GroupElementsTest, NothingGroupableChangesNothing)
{
    FilterElement* a = rig.recorder(flow(), "A", 1);
    FilterElement* b = rig.recorder(flow(), "B", 2);
    LinkElement* link = rig.link(a, b);
    FilterGroupElement* g = flow()->createGroup("G");
    ExportInputPinElement* border = g->createInputPin("gin");
    // Building the flow has pushed commands of its own; with the stack cleared, a count of 0 below
    // means that the call pushed nothing.
    rig.stack.clear();
    const std::string before = rig.snapshot();

    // A link, a block's pin, a group's border pin, the container itself and a null pointer are
    // passed over without an exception. As nothing is left to group, the result is null, just as
    // for the empty list below.
    EXPECT_EQ(groupElements(flow(), {link, a->getOutputPin("out"), border, flow(), nullptr}),
              nullptr);
    EXPECT_EQ(groupElements(flow(), {}), nullptr);
    // Not even an empty macro may remain, since it would show up as an undo step that does
    // nothing.
    EXPECT_EQ(rig.stack.count(), 0);
    EXPECT_EQ(rig.snapshot(), before);
}

TEST_F(GroupElementsTest, SingleBlockGroupedWhereItStood)
{
    // Takes the first two names, so that the new group has to move on to "Group3".
    flow()->createGroup("Group");
    flow()->createGroup("Group2");
    FilterElement* a = rig.recorder(flow(), "A", 100);
    FilterElement* b = rig.recorder(flow(), "B", 20, {123, -45});
    FilterElement* c = rig.recorder(flow(), "C", 3, {600, 0});
    rig.link(a, b);
    rig.link(b, c);
    rig.start();
    // Checks the chain before grouping, so that a failure further down can be put down to the
    // grouping and not to the setup.
    ASSERT_EQ(rig.awaitReceived(c, 120), "120");

    // Listed twice, grouped once.
    FilterGroupElement* group = groupElements(flow(), {b, b});
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getElementName(), "Group3");
    // The group takes the block's place in the flow, and the block keeps the same coordinates
    // inside the group.
    EXPECT_EQ(group->getPosition(), QPoint(123, -45));
    EXPECT_EQ(b->getGroup(), group);
    EXPECT_EQ(b->getPosition(), QPoint(123, -45));
    // The border pins stand 300 to either side of the block at its own height: 123 - 300 = -177
    // for the input and 123 + 300 = 423 for the output.
    EXPECT_EQ(rig.lines("border "),
              (Lines{"border Main/Group3/in at -177,-45 = Main/Group3/B/in",
                     "border Main/Group3/out at 423,-45 = Main/Group3/B/out"}));
    // The outer links now end at the group's pins; no direct link from A to B or from B to C is
    // left in the tree.
    EXPECT_EQ(rig.lines("link "), (Lines{"link Main/A/out -> Main/Group3/in sync",
                                         "link Main/Group3/out -> Main/C/in sync"}));
    EXPECT_EQ(rig.awaitReceived(c, 120), "120");
}

TEST_F(GroupElementsTest, CrossingLinksBecomeExportedPins)
{
    // Three inner blocks, fed from outside; the first one feeds three outside blocks.
    FilterElement* inner[] = {rig.recorder(flow(), "I1", 10, {0, 0}),
                              rig.recorder(flow(), "I2", 20, {100, 40}),
                              rig.recorder(flow(), "I3", 30, {50, -20})};
    for (int i = 0; i < 3; ++i)
    {
        const QString n = QString::number(i + 1);
        rig.link(rig.recorder(flow(), "S" + n, 1000 * (i + 1), {-900, 100 * i}), inner[i]);
    }
    // All three hang on the same output pin of I1, which is what lets the test tell one exported
    // pin per inner pin from one per link.
    FilterElement* outside[] = {rig.recorder(flow(), "O1", 1), rig.recorder(flow(), "O2", 2),
                                rig.recorder(flow(), "O3", 3)};
    for (FilterElement* target : outside)
        rig.link(inner[0], target);
    rig.start();
    // Runs before and after the grouping with the same numbers. The outside blocks receive 1000 +
    // 10 from S1 through I1; I2 and I3 feed nothing, so their own input is checked instead.
    const auto expectDataFlows = [&]
    {
        for (FilterElement* target : outside)
            EXPECT_EQ(rig.awaitReceived(target, 1010), "1010") << target->getElementName();
        EXPECT_EQ(rig.awaitReceived(inner[1], 2000), "2000");
        EXPECT_EQ(rig.awaitReceived(inner[2], 3000), "3000");
    };
    expectDataFlows();

    FilterGroupElement* group = groupElements(flow(), {inner[0], inner[1], inner[2]});
    ASSERT_NE(group, nullptr);
    // The centre of the three, the inputs stacked from 300 left of the
    // content's top-left corner, the one output 300 right of its top-right.
    EXPECT_EQ(group->getPosition(), QPoint(50, 10));
    // The content spans x from 0 to 100 and y from -20 to 40. The inputs therefore start at 0 -
    // 300 = -300 and y = -20 and go down in steps of 50 to 30 and 80; the output stands at 100 +
    // 300 = 400.
    EXPECT_EQ(rig.lines("border "),
              (Lines{"border Main/Group/in at -300,-20 = Main/Group/I1/in",
                     "border Main/Group/in2 at -300,30 = Main/Group/I2/in",
                     "border Main/Group/in3 at -300,80 = Main/Group/I3/in",
                     "border Main/Group/out at 400,-20 = Main/Group/I1/out"}));
    // Six crossing links need only four border pins: the three links out of I1 share "out", while
    // the inputs of three different blocks get a pin each.
    EXPECT_EQ(
        rig.lines("link "),
        (Lines{"link Main/Group/out -> Main/O1/in sync", "link Main/Group/out -> Main/O2/in sync",
               "link Main/Group/out -> Main/O3/in sync", "link Main/S1/out -> Main/Group/in sync",
               "link Main/S2/out -> Main/Group/in2 sync",
               "link Main/S3/out -> Main/Group/in3 sync"}));
    expectDataFlows();
}

TEST_F(GroupElementsTest, CrossingLinksKeepTheirKind)
{
    // Two separate chains, A to B to C and D to E to F, cover both kinds of link in both
    // directions across the border: asynchronous in and synchronous out, then the reverse.
    FilterElement* a = rig.recorder(flow(), "A", 100);
    FilterElement* b = rig.recorder(flow(), "B", 20);
    FilterElement* c = rig.recorder(flow(), "C", 3);
    FilterElement* d = rig.recorder(flow(), "D", 400);
    FilterElement* e = rig.recorder(flow(), "E", 50);
    FilterElement* f = rig.recorder(flow(), "F", 6);
    rig.link(a, b, true);
    rig.link(b, c, false);
    rig.link(d, e, false);
    rig.link(e, f, true);
    rig.start();

    ASSERT_NE(groupElements(flow(), {b, e}), nullptr);
    // B and E have different output pins, so the group gets "out" and "out2", and each outer link
    // keeps the kind of the link it replaces.
    EXPECT_EQ(rig.lines("link "), (Lines{"link Main/A/out -> Main/Group/in async",
                                         "link Main/D/out -> Main/Group/in2 sync",
                                         "link Main/Group/out -> Main/C/in sync",
                                         "link Main/Group/out2 -> Main/F/in async"}));
    // The engine links run from block to block, of the same kinds.
    EXPECT_EQ(
        rig.lines("engine "),
        (Lines{"engine A.out -> Main/Group/B/in async", "engine D.out -> Main/Group/E/in sync",
               "engine Group::B.out -> Main/C/in sync", "engine Group::E.out -> Main/F/in async"}));
    // The sums 100 + 20 and 400 + 50 also show that the two chains were not crossed when their
    // pins were exported.
    EXPECT_EQ(rig.awaitReceived(c, 120), "120");
    EXPECT_EQ(rig.awaitReceived(f, 450), "450");
}

TEST_F(GroupElementsTest, ExportsOfTheContainerRunThroughTheNewGroup)
{
    const Nest nested = nest(false, false);
    rig.start();
    ASSERT_EQ(rig.awaitReceived(nested.s, 120), "120");

    // The container here is a group and not the flow, so B's pins are used by G's own border pins
    // as well as by the link to K.
    FilterGroupElement* group = groupElements(nested.g, {nested.b});
    ASSERT_NE(group, nullptr);
    // The new group is made inside the container passed in, not at the level of the flow.
    EXPECT_EQ(group->getParent(), nested.g);
    // The crossing link to K first, then the container's forwards, named
    // after the block and its pin.
    EXPECT_EQ(rig.lines("border Main/G/"),
              (Lines{"border Main/G/Group/B:in at -290,10 = Main/G/Group/B/in",
                     "border Main/G/Group/B:out at 310,60 = Main/G/Group/B/out",
                     "border Main/G/Group/out at 310,10 = Main/G/Group/B/out",
                     "border Main/G/gin at 4700,5000 = Main/G/Group/B:in",
                     "border Main/G/gout at 5300,5000 = Main/G/Group/B:out"}));
    // S depends on the forward through gout and K on the crossing link, so the two checks cover
    // both ways out of B; each receives 100 + 20.
    EXPECT_EQ(rig.awaitReceived(nested.s, 120), "120");
    EXPECT_EQ(rig.awaitReceived(nested.k, 120), "120");
}

TEST_F(GroupElementsTest, RefusalsComeBeforeAnyChange)
{
    FilterElement* a = rig.recorder(flow(), "A", 1);
    FilterElement* shared = rig.recorder(flow(), "Shared", 2);
    // Sharing the output pin is what makes this block impossible to group in the last case.
    project()->createSharedPin("speed", shared->getOutputPin("out"));
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* x = rig.recorder(g, "X", 3);
    FilterGroupElement* h = g->createGroup("H");
    PanelElement* meter = rig.label(project(), "Meter");
    // This link ties the panel to A: grouping the panel without A is refused, and together with A
    // it is accepted at the end.
    rig.link(a, meter);
    PanelElement* inner = rig.label(g, "Inner");
    PanelElement* onSlide = rig.label(project()->createSlide("Show"), "OnSlide");
    rig.start();
    rig.stack.clear();
    const std::string before = rig.snapshot();

    // Turns the outcome into one text whose prefix tells the exception's type, so a case can check
    // type and message in a single comparison. The handler for Poco::Exception comes last because
    // handlers are tried in order and it would also take the more special Poco exceptions.
    const auto failure = [](const std::function<void()>& call) -> std::string
    {
        try
        {
            call();
        }
        catch (const IllegalContainerException& e)
        {
            return "container: " + e.message();
        }
        catch (const IllegalLinkStateException& e)
        {
            return "link: " + e.message();
        }
        catch (const Poco::NotImplementedException& e)
        {
            return "not implemented: " + e.message();
        }
        catch (const Poco::Exception& e)
        {
            return e.displayText();
        }
        // A call that goes through gives this text, which matches no case, so a missing refusal
        // fails the comparison.
        return "(no failure)";
    };
    // Where an element belongs to another container, the list starts with one that could be
    // grouped, so a check made only while moving elements would already have changed the tree. In
    // "panel linked outside" the block with the shared pin comes first, yet the link message is
    // expected: the panel's links are checked before shared pins.
    struct Case
    {
        const char* name;
        FilterGroupElementBase* container;
        QList<ElementBase*> elements;
        std::string failure;
    } cases[] = {
        {"block of a group",
         flow(),
         {a, x},
         "container: Cannot group the block 'X' because it isn't from same flow/group"},
        {"group of a group",
         flow(),
         {a, h},
         "container: Cannot group the group 'H' because it isn't from same flow/group"},
        {"block of the flow into a group",
         g,
         {x, a},
         "container: Cannot group the block 'A' because it isn't from same flow/group"},
        {"panel of a slide",
         flow(),
         {a, onSlide},
         "container: Cannot group the panel 'OnSlide' because it isn't from same flow/group"},
        {"panel of a group",
         flow(),
         {a, inner},
         "container: Cannot group the panel 'Inner' because it isn't from same flow/group"},
        {"panel linked outside",
         flow(),
         {shared, meter},
         "link: Cannot group panel 'Meter' because it's linked with block 'A' that will be "
         "outside of the group"},
        {"pin shared with slides",
         flow(),
         {a, shared},
         "not implemented: Cannot group 'Shared' because the pin 'out' is shared!"},
    };
    // The cases share one flow, so each of them relies on the refusals before it having changed
    // nothing.
    for (const Case& test : cases)
    {
        EXPECT_EQ(failure([&] { groupElements(test.container, test.elements); }), test.failure)
            << test.name;
        EXPECT_EQ(rig.stack.count(), 0) << test.name;
        EXPECT_EQ(rig.snapshot(), before) << test.name;
    }
    // The panel goes along with the block it is linked with.
    ASSERT_NE(groupElements(flow(), {meter, a}), nullptr);
    // The panel belonged to the project and not to the flow, and still may join a group of the
    // flow. The plain name "Group" is free because the refused calls left no group behind.
    EXPECT_EQ(meter->getContainer(), flow()->getGroup("Group"));
}

TEST_F(GroupElementsTest, OneUndoStepGivesTheFlowBack)
{
    // Here gout forwards K, so S receives 100 + 20 + 5 = 125, and the link that crosses the new
    // border is asynchronous.
    const Nest nested = nest(true, true);
    rig.start();
    ASSERT_EQ(rig.awaitReceived(nested.s, 125), "125");
    // The stack is not cleared in this test; the position before the call serves as the reference
    // for the checks below.
    const int start = rig.stack.index();
    const std::string before = rig.snapshot();

    FilterGroupElement* group = nullptr;
    // One begin and one end mean that the whole regrouping is a single batch, with no nested or
    // repeated ones.
    EXPECT_EQ(rig.batchEventsOf([&] { group = groupElements(nested.g, {nested.b}); }),
              (Lines{"BeginBatch", "EndBatch"}));
    ASSERT_NE(group, nullptr);
    // However many commands the grouping needs, they sit in one macro, so the index moves by one.
    // The stack counts from 0, so the new entry is the one at the old index.
    EXPECT_EQ(rig.stack.index(), start + 1);
    EXPECT_EQ(rig.stack.text(start).toStdString(), "Create group 'Group'");
    EXPECT_EQ(rig.undo.getPendingMacroCount(), 0);
    const std::string after = rig.snapshot();
    // If both snapshots were equal, the undo and redo check below would pass without showing
    // anything.
    ASSERT_NE(after, before);
    EXPECT_EQ(rig.awaitReceived(nested.s, 125), "125");
    // Takes both snapshots and the expected sum, so the tree as well as the data reaching S count
    // in both directions.
    rig.expectUndoAndRedo(before, after, nested.s, 125);
}

TEST_F(GroupElementsTest, FailureAfterTheFirstChangeClosesTheMacro)
{
    // The engine refuses to link integers to doubles: the link stays inactive
    // in the tree, and making it again on the group's border fails.
    FilterElement* integers = rig.add(flow(), "Integers", "FilterIntPins");
    FilterElement* b = rig.recorder(flow(), "B", 20);
    EXPECT_THROW(rig.link(integers, b), Poco::RuntimeException);
    // The link that failed stays part of the state to return to, so the stack is cleared and the
    // snapshot taken only after it.
    rig.stack.clear();
    const std::string before = rig.snapshot();

    EXPECT_THROW(groupElements(flow(), {b}), Poco::RuntimeException);
    // A macro left open would swallow later commands, and QUndoStack refuses to undo while one is
    // being composed.
    EXPECT_EQ(rig.undo.getPendingMacroCount(), 0);
    // The changes made before the failure are not rolled back by the call itself; they stay in one
    // closed macro, and undoing it brings the earlier state back.
    ASSERT_EQ(rig.stack.count(), 1);
    rig.stack.undo();
    EXPECT_EQ(rig.snapshot(), before);
}

} // namespace
} // namespace Bench
