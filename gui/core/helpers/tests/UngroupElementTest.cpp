// Dissolving a group of a running flow and moving a group's content into an
// empty sibling: names and places of what moves, the paths through the
// border linked directly or carried over, the refusals, and one undo step.
// Every case checks what the recorders at the end of the chains receive.
#include "Bench/Testing/RecorderFlow.h"

#include "Bench/ElementGrouping.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/Failure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using ElementHelpers::moveGroupContent;
using ElementHelpers::ungroupElement;
using Lines = std::vector<std::string>;

class UngroupElementTest : public ::testing::Test
{
protected:
    FilterManagerElement* flow() const { return rig.flow(); }
    Project* project() const { return rig.project(); }

    // A group with one recorder R (tag 20) behind exported pins gin and gout.
    FilterGroupElement* wrapped(FilterGroupElementBase* container, const QString& name)
    {
        FilterGroupElement* group = container->createGroup(name);
        FilterElement* inner = rig.recorder(group, "R", 20);
        group->createInputPin("gin")->setExportedPin(inner->getInputPin("in"));
        group->createOutputPin("gout")->setExportedPin(inner->getOutputPin("out"));
        return group;
    }

    static QStringList namesOf(const QList<ElementBase*>& elements)
    {
        QStringList names;
        for (const ElementBase* element : elements)
            names << element->getElementName();
        return names;
    }

    Testing::RecorderFlow rig{"UngroupElementTest", FIXTURE_PANELS_FOLDER};
};

TEST_F(UngroupElementTest, ContentMovesUpAroundTheGroupsPlace)
{
    // Names the content clashes with.
    rig.recorder(flow(), "Relay", 7, {0, 300});
    flow()->createGroup("H");
    rig.label(project(), "P");

    FilterGroupElement* g = flow()->createGroup("G");
    g->setPosition(QPoint(1000, 500));
    rig.label(g, "P", {200, 100});
    g->createGroup("H")->setPosition(QPoint(40, 200));
    FilterElement* relay = rig.recorder(g, "Relay", 20, {0, 0});
    FilterElement* relay2 = rig.recorder(g, "Relay2", 30, {100, 50});
    rig.link(relay, relay2);
    g->createInputPin("gin")->setExportedPin(relay->getInputPin("in"));
    g->createOutputPin("gout")->setExportedPin(relay2->getOutputPin("out"));
    FilterElement* a = rig.recorder(flow(), "A", 100);
    FilterElement* s = rig.recorder(flow(), "S", 3, {2000, 0});
    rig.link(a, g->getInputPin("gin"));
    rig.link(g->getOutputPin("gout"), s);
    rig.start();
    ASSERT_EQ(rig.awaitReceived(s, 150), "150");

    QList<ElementBase*> moved;
    ungroupElement(g, moved);
    EXPECT_FALSE(flow()->hasGroup("G"));
    EXPECT_EQ(namesOf(moved), (QStringList{"Relay3", "Relay2", "H2", "P2"}));
    // The content's centre (100, 100) lands on the group's place.
    EXPECT_EQ(rig.lines("block Main/Relay"),
              (Lines{"block Main/Relay at 0,300", "block Main/Relay2 at 1000,450",
                     "block Main/Relay3 at 900,400"}));
    EXPECT_EQ(rig.lines("group "), (Lines{"group Main/H at 0,0", "group Main/H2 at 940,600"}));
    EXPECT_EQ(rig.lines("panel "), (Lines{"panel P at 0,0", "panel P2 at 1100,500"}));
    EXPECT_EQ(rig.lines("link "), (Lines{"link Main/A/out -> Main/Relay3/in sync",
                                         "link Main/Relay2/out -> Main/S/in sync",
                                         "link Main/Relay3/out -> Main/Relay2/in sync"}));
    EXPECT_EQ(rig.awaitReceived(s, 150), "150");
}

TEST_F(UngroupElementTest, LoopAroundTheGroupBecomesADirectLink)
{
    FilterGroupElement* g = flow()->createGroup("G");
    FilterElement* first = rig.recorder(g, "First", 7);
    FilterElement* second = rig.recorder(g, "Second", 1);
    g->createOutputPin("gout")->setExportedPin(first->getOutputPin("out"));
    g->createInputPin("gin")->setExportedPin(second->getInputPin("in"));
    rig.link(g->getOutputPin("gout"), g->getInputPin("gin"));
    rig.start();
    ASSERT_EQ(rig.awaitReceived(second, 7), "7");

    QList<ElementBase*> moved;
    ungroupElement(g, moved);
    EXPECT_EQ(rig.lines("link "), (Lines{"link Main/First/out -> Main/Second/in sync"}));
    EXPECT_EQ(rig.awaitReceived(second, 7), "7");
}

TEST_F(UngroupElementTest, ForwardsOfTheParentReachTheInnerPins)
{
    FilterGroupElement* parent = flow()->createGroup("P");
    FilterGroupElement* g = wrapped(parent, "G");
    ExportInputPinElement* pin = parent->createInputPin("pin");
    ExportOutputPinElement* pout = parent->createOutputPin("pout");
    pin->setExportedPin(g->getInputPin("gin"));
    pout->setExportedPin(g->getOutputPin("gout"));
    FilterElement* s = rig.recorder(flow(), "S", 3);
    rig.link(rig.recorder(flow(), "A", 100), pin);
    rig.link(pout, s);
    rig.start();
    ASSERT_EQ(rig.awaitReceived(s, 120), "120");

    QList<ElementBase*> moved;
    ungroupElement(g, moved);
    EXPECT_EQ(rig.lines("border "), (Lines{"border Main/P/pin at 4700,5000 = Main/P/R/in",
                                           "border Main/P/pout at 5300,5000 = Main/P/R/out"}));
    EXPECT_EQ(rig.awaitReceived(s, 120), "120");
}

TEST_F(UngroupElementTest, SharedExportedOutputRefusesBeforeAnyChange)
{
    FilterGroupElement* g = wrapped(flow(), "G");
    project()->createSharedPin("speed", g->getOutputPin("gout"));
    rig.stack.clear();
    const std::string before = rig.snapshot();

    QList<ElementBase*> moved;
    EXPECT_EQ(Testing::failureOf<Poco::NotImplementedException>([&] { ungroupElement(g, moved); }),
              "Cannot ungroup 'G' because the pin 'gout' is shared!");
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_EQ(rig.stack.count(), 0);
    EXPECT_EQ(rig.snapshot(), before);
}

TEST_F(UngroupElementTest, OneUndoStepGivesTheGroupBack)
{
    FilterGroupElement* g = wrapped(flow(), "G");
    g->setPosition(QPoint(-70, 30));
    rig.recorder(g, "Idle", 1, {50, 50});
    FilterElement* s = rig.recorder(flow(), "S", 3);
    rig.link(rig.recorder(flow(), "A", 100), g->getInputPin("gin"), true);
    rig.link(g->getOutputPin("gout"), s);
    rig.start();
    ASSERT_EQ(rig.awaitReceived(s, 120), "120");
    const int start = rig.stack.index();
    const std::string before = rig.snapshot();

    QList<ElementBase*> moved;
    EXPECT_EQ(rig.batchEventsOf([&] { ungroupElement(g, moved); }),
              (Lines{"BeginBatch", "EndBatch"}));
    EXPECT_EQ(rig.stack.index(), start + 1);
    EXPECT_EQ(rig.stack.text(start).toStdString(), "Ungroup 'G'");
    EXPECT_EQ(rig.undo.getPendingMacroCount(), 0);
    const std::string after = rig.snapshot();
    EXPECT_EQ(rig.lines("link "),
              (Lines{"link Main/A/out -> Main/R/in async", "link Main/R/out -> Main/S/in sync"}));
    EXPECT_EQ(rig.awaitReceived(s, 120), "120");

    rig.expectUndoAndRedo(before, after, s, 120);
}

TEST_F(UngroupElementTest, MovingContentRefusesAnotherLevelOrAFullTarget)
{
    FilterGroupElement* source = wrapped(flow(), "Source");
    FilterGroupElement* deeper = flow()->createGroup("Outer")->createGroup("Deeper");
    const auto target = [&](const char* name) { return flow()->createGroup(name); };
    FilterGroupElement* withBlock = target("WithBlock");
    rig.recorder(withBlock, "B", 1);
    FilterGroupElement* withGroup = target("WithGroup");
    withGroup->createGroup("Inner");
    FilterGroupElement* withPanel = target("WithPanel");
    rig.label(withPanel, "Meter");
    FilterGroupElement* withInput = target("WithInput");
    withInput->createInputPin("in");
    FilterGroupElement* withOutput = target("WithOutput");
    withOutput->createOutputPin("out");
    const std::string before = rig.snapshot();

    const std::string level =
        "Cannot move content of group 'Source' to another one that is not at the same level";
    const std::string full =
        "Cannot move content of group 'Source' to another one that is not empty";
    const struct
    {
        FilterGroupElement* target;
        const std::string& failure;
    } cases[] = {{deeper, level},   {withBlock, full}, {withGroup, full},
                 {withPanel, full}, {withInput, full}, {withOutput, full}};
    for (const auto& test : cases)
    {
        EXPECT_EQ(Testing::failureOf<Poco::IllegalStateException>(
                      [&] { moveGroupContent(source, test.target); }),
                  test.failure)
            << test.target->getElementName().toStdString();
        EXPECT_EQ(rig.snapshot(), before) << test.target->getElementName().toStdString();
    }
}

TEST_F(UngroupElementTest, MovingContentCarriesTheBorderOver)
{
    FilterGroupElement* parent = flow()->createGroup("P");
    FilterGroupElement* source = parent->createGroup("G");
    FilterElement* first = rig.recorder(source, "R1", 20, {0, 0});
    FilterElement* second = rig.recorder(source, "R2", 30, {100, 0});
    rig.label(source, "Meter");
    rig.link(second, source->getPanel("Meter"));
    // In from the parent's border, round the source's border from R1 to R2,
    // and out to the parent's border and to a sibling block.
    source->createInputPin("gin")->setExportedPin(first->getInputPin("in"));
    source->createOutputPin("loop")->setExportedPin(first->getOutputPin("out"));
    source->createInputPin("back")->setExportedPin(second->getInputPin("in"));
    source->createOutputPin("gout")->setExportedPin(second->getOutputPin("out"));
    source->getInputPin("back")->setPosition(QPoint(-400, 80));
    rig.link(source->getOutputPin("loop"), source->getInputPin("back"), true);
    parent->createInputPin("pin")->setExportedPin(source->getInputPin("gin"));
    parent->createOutputPin("pout")->setExportedPin(source->getOutputPin("gout"));
    FilterElement* sibling = rig.recorder(parent, "K", 4);
    rig.link(source->getOutputPin("gout"), sibling);
    rig.link(rig.recorder(flow(), "A", 100), parent->getInputPin("pin"));
    FilterElement* s = rig.recorder(flow(), "S", 3);
    rig.link(parent->getOutputPin("pout"), s);
    FilterGroupElement* target = parent->createGroup("T");
    rig.start();
    ASSERT_EQ(rig.awaitReceived(s, 150), "150");
    ASSERT_EQ(rig.awaitReceived(sibling, 150), "150");
    const Lines border = rig.lines("border Main/P/G/");

    moveGroupContent(source, target);
    EXPECT_TRUE(source->getFilters().isEmpty());
    EXPECT_TRUE(source->getGroups().isEmpty());
    EXPECT_TRUE(source->getPanels().isEmpty());
    EXPECT_EQ(rig.lines("border Main/P/G/"), (Lines{"border Main/P/G/back at -400,80 = none",
                                                    "border Main/P/G/gin at 4700,5000 = none",
                                                    "border Main/P/G/gout at 5300,5050 = none",
                                                    "border Main/P/G/loop at 5300,5000 = none"}));
    Lines carried = border;
    for (std::string& line : carried)
    {
        for (size_t at = line.find("/G/"); at != std::string::npos; at = line.find("/G/"))
            line.replace(at, 3, "/T/");
    }
    EXPECT_EQ(rig.lines("border Main/P/T/"), carried);
    EXPECT_EQ(rig.lines("border Main/P/p"),
              (Lines{"border Main/P/pin at 4700,5000 = Main/P/T/gin",
                     "border Main/P/pout at 5300,5000 = Main/P/T/gout"}));
    EXPECT_EQ(rig.lines("link "), (Lines{"link Main/A/out -> Main/P/pin sync",
                                         "link Main/P/T/R2/out -> Main/P/T/Meter/value async",
                                         "link Main/P/T/gout -> Main/P/K/in sync",
                                         "link Main/P/T/loop -> Main/P/T/back async",
                                         "link Main/P/pout -> Main/S/in sync"}));
    EXPECT_EQ(rig.awaitReceived(s, 150), "150");
    EXPECT_EQ(rig.awaitReceived(sibling, 150), "150");
}

} // namespace
} // namespace Bench
