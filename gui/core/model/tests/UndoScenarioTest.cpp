// The undo engine on a real project with blocks of a loaded plug-in, links,
// groups and panels: one long editing session undone to the start and redone
// to the end, the element tree and the engine compared at every step.
#include "Weft/Core/FilterManager.h"

#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/ProjectSnapshot.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QUndoStack>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

// Both tests share this fixture. GoogleTest builds a fresh one for each test, so neither sees the
// other's project or undo history.
class UndoScenarioTest : public ::testing::Test
{
protected:
    UndoScenarioTest()
    {
        panels =
            project()->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        // The path must be set before load(), and the panel step later asks this plug-in for its
        // Label factory.
        panels->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        panels->load();
    }

    Project* project() const { return blocks.project(); }

    // An enabled block of the pin test plug-in, as the editor drops it.
    FilterElement* drop(FilterGroupElementBase* container, const QString& name)
    {
        // The macro covers only creation and enabling. Whatever a caller does to the returned
        // block, such as setPosition, is recorded outside it.
        undo.beginMacro("Drop", true);
        FilterElement* block = container->createFilter(name, blocks.factory("FilterPinList"));
        block->enable();
        undo.endMacro();
        return block;
    }

    // Looks the flow up by name on each call, so it can be used only after the first step has
    // created "Work".
    FilterManagerElement* work() const { return project()->getFilterManager("Work"); }

    std::string snapshot() const { return Testing::snapshotOf(*project()); }

    // Declaration order matters here: undo is built from the project in blocks and from stack, so
    // both must come before it. Destruction runs in reverse, so undo goes first.
    Testing::PinTestProject blocks{"UndoScenarioTest"};
    PanelPluginElement* panels = nullptr;
    QUndoStack stack;
    UndoEngine undo{blocks.project(), stack};
};

TEST_F(UndoScenarioTest, SessionUndoneToTheStartAndRedoneToTheEnd)
{
    using Step = std::pair<const char*, std::function<void()>>;
    // The steps depend on their order, since they find elements by the names earlier steps gave
    // them. The lambdas resolve those names when run, because nothing exists yet while this list
    // is built.
    const std::vector<Step> steps{
        {"create flow", [&] { project()->createFilterManager("Work"); }},
        {"drop source", [&] { drop(work(), "Source")->setPosition(QPoint(10, 20)); }},
        {"drop sink", [&] { drop(work(), "Sink"); }},
        {"set gain", [&] { work()->getFilter("Source")->setProperty("Gain", "7"); }},
        {"link",
         [&]
         {
             project()->createLink(work()->getFilter("Source")->getOutputPin("out"),
                                   work()->getFilter("Sink")->getInputPin("in"), false);
         }},
        {"share",
         [&] {
             project()->createSharedPin("speed", work()->getFilter("Source")->getOutputPin("out"));
         }},
        {"group",
         [&]
         {
             undo.beginMacro("Group", true);
             FilterGroupElement* group = work()->createGroup("G");
             group->setPosition(QPoint(100, 50));
             FilterElement* inner = group->createFilter("Inner", blocks.factory("FilterPinList"));
             inner->enable();
             inner->setProperty("Gain", "3");
             undo.endMacro();
         }},
        {"export",
         [&]
         {
             undo.beginMacro("Export pin", true);
             FilterGroupElement* group = work()->getGroup("G");
             group->createInputPin("gin")->setExportedPin(
                 group->getFilter("Inner")->getInputPin("in"));
             undo.endMacro();
         }},
        {"move into group", [&] { work()->getGroup("G")->grabFilter(drop(work(), "Loose")); }},
        {"panel on a slide",
         [&]
         {
             SlideElement* slide = project()->createSlide("Show");
             undo.beginMacro("Drop", true);
             PanelElement* panel = slide->createPanel("Gauge", panels->getFactory("Label"));
             panel->enable();
             undo.endMacro();
             panel->setPosition(QPoint(3, 4));
             panel->setProperty("Text", "Speed");
         }},
        {"rename block", [&] { work()->getFilter("Source")->setElementName("Origin"); }},
        {"rename group", [&] { work()->getGroup("G")->setElementName("Box"); }},
        {"destroy linked block", [&] { work()->removeFilter(work()->getFilter("Origin")); }},
        {"destroy group", [&] { work()->removeGroup(work()->getGroup("Box")); }},
        {"destroy slide", [&] { project()->removeSlide(project()->getSlide("Show")); }},
    };

    // snapshots[i] and marks[i] hold the project state and the stack index after i steps, with
    // entry 0 taken before the first. Anything the fixture itself recorded lies below marks[0] and
    // is never undone.
    std::vector<std::string> snapshots{snapshot()};
    std::vector<int> marks{stack.index()};
    for (const Step& step : steps)
    {
        step.second();
        // Checked before the index, so a macro left open is reported as that and not as a step
        // that recorded nothing.
        ASSERT_EQ(undo.getPendingMacroCount(), 0) << step.first;
        ASSERT_GT(stack.index(), marks.back()) << step.first << " recorded nothing";
        snapshots.push_back(snapshot());
        marks.push_back(stack.index());
    }

    for (size_t i = steps.size(); i > 0; --i)
    {
        // One step may push several commands. With marks 0, 1, 3, undoing the second step goes
        // from index 3 down to 1, and the state must then equal snapshots[1].
        while (stack.index() > marks[i - 1])
            stack.undo();
        ASSERT_EQ(snapshot(), snapshots[i - 1]) << "undoing " << steps[i - 1].first;
    }
    // Redo works only if undoing pushed nothing, because a push onto a QUndoStack deletes the
    // undone commands above the index.
    for (size_t i = 1; i <= steps.size(); ++i)
    {
        while (stack.index() < marks[i])
            stack.redo();
        ASSERT_EQ(snapshot(), snapshots[i]) << "redoing " << steps[i - 1].first;
    }
    // Nothing the commands did was recorded again.
    EXPECT_EQ(stack.count(), marks.back());
}

TEST_F(UndoScenarioTest, DestroyedBlockComesBackInTheRunningEngine)
{
    FilterElement* block = drop(blocks.flow(), "Gain");
    block->setPosition(QPoint(7, 8));
    block->setProperty("Gain", "42");
    blocks.startFlows();
    // Forgets the drop and the edits, so the removal is the sole command: count is 1 and text(0)
    // is its text.
    stack.clear();

    blocks.flow()->removeFilter(block);
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0).toStdString(), "Destroy block PinList");
    EXPECT_FALSE(blocks.main().hasFilter("Gain"));

    // The second round undoes a removal that was itself redone, showing that the command can be
    // replayed.
    for (int round = 0; round < 2; ++round)
    {
        stack.undo();
        // The block is fetched again by name after each undo; the pointer from before the removal
        // is not reused.
        FilterElement* back = blocks.flow()->getFilter("Gain");
        ASSERT_TRUE(back->isEnabled());
        EXPECT_TRUE(blocks.main().hasFilter("Gain"));
        EXPECT_EQ(back->getPosition(), QPoint(7, 8));
        EXPECT_EQ(back->getPropertyValue("Gain"), "42");
        // Restoring the block must leave the engine running, as startFlows() set it before the
        // removal.
        EXPECT_TRUE(blocks.main().isStarted());
        stack.redo();
        EXPECT_FALSE(blocks.flow()->hasFilter("Gain"));
        EXPECT_FALSE(blocks.main().hasFilter("Gain"));
    }
}

} // namespace
} // namespace Bench
