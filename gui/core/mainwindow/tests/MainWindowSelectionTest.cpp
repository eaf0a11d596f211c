// The main window's editing element, current container and selection recount
// on a real window (offscreen), and its reactions to element events.
#include "MainWindowEditingFixture.h"

#include "Bench/FilterGroupElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Eventually.h"

#include <QCoreApplication>

namespace Bench
{
namespace
{

// The tests share one small project: a block and a group in project.flow(), a block inside the
// group, and a slide.
class MainWindowSelectionTest : public Testing::MainWindowEditingFixture
{
protected:
    MainWindowSelectionTest()
    {
        block = project.add(project.flow(), "A");
        group = project.flow()->createGroup("G");
        inner = project.add(group, "Inner");
        slide = project.project()->createSlide("S");
    }

    FilterElement* block;
    FilterGroupElement* group;
    FilterElement* inner;
    SlideElement* slide;
};

TEST_F(MainWindowSelectionTest, EditingElementTransitions)
{
    EditingView& view = *window.get_editingView();
    std::vector<ElementBase*> changes; // the previous element of each change
    QObject::connect(&window, &MainWindow::editingElementChanged,
                     [&](ElementBase* previous) { changes.push_back(previous); });
    // The rows run in order on one window, so the expected values build on the rows before: the
    // container stays otherFlow() from the second row to the last, because editing a slide or the
    // project leaves it alone.
    struct Case
    {
        const char* name;
        std::function<void()> before;
        // nullptr asks for the project. A flow is not edited itself: the project is opened with
        // that flow as the container. A block is refused and the edited element stays.
        ElementBase* asked;
        int mode;
        bool zoomable;
        bool closable;
        ElementBase* editing;
        // False while a slide is shown in preview. The last row turns preview off and still
        // expects false, as the refused block changes nothing in the view.
        bool hasScene;
        FilterGroupElementBase* container;
        QSet<ElementBase*> selection;
    } cases[] = {
        {"group", [] {}, group, EditingView::GroupView, true, true, group, true, group, {group}},
        {"a flow while a group is edited",
         [] {},
         project.otherFlow(),
         EditingView::ProjectView,
         true,
         false,
         project.project(),
         true,
         project.otherFlow(),
         {group}},
        {"slide, preview off",
         [] {},
         slide,
         EditingView::SlideView,
         false,
         false,
         slide,
         true,
         project.otherFlow(),
         {slide}},
        {"project",
         [] {},
         nullptr,
         EditingView::ProjectView,
         true,
         false,
         project.project(),
         true,
         project.otherFlow(),
         {project.project()}},
        {"slide, preview on",
         [this] { window.set_preview(true); },
         slide,
         EditingView::SlideView,
         false,
         false,
         slide,
         false,
         project.otherFlow(),
         {slide}},
        {"a block",
         [this] { window.set_preview(false); },
         block,
         EditingView::SlideView,
         false,
         false,
         slide,
         false,
         project.otherFlow(),
         {slide}},
    };
    for (const Case& k : cases)
    {
        k.before();
        ElementBase* previous = window.getEditingElement();
        // Cleared after the row's own preparation, so only signals from setEditingElement() are
        // counted.
        changes.clear();
        window.setEditingElement(k.asked);
        EXPECT_EQ(view.get_mode(), k.mode) << k.name;
        EXPECT_EQ(view.get_zoomable(), k.zoomable) << k.name;
        EXPECT_EQ(view.get_closable(), k.closable) << k.name;
        EXPECT_EQ(window.getEditingElement(), k.editing) << k.name;
        EXPECT_EQ(window.getCurrentScene() != nullptr, k.hasScene) << k.name;
        EXPECT_EQ(window.getCurrentFilterContainer(), k.container) << k.name;
        EXPECT_EQ(selected(), k.selection) << k.name;
        // A signal is due only when the edited element really changes. Going from the group to the
        // project gives one entry, the group; asking for the block while the slide is edited gives
        // none.
        EXPECT_EQ(changes, k.editing != previous ? std::vector<ElementBase*>{previous}
                                                 : std::vector<ElementBase*>{})
            << k.name;
    }
}

TEST_F(MainWindowSelectionTest, SelectingInTheSceneRecountsTheWindowState)
{
    SelectedItems& items = *window.get_selectedItems();
    SelectionFlags& flags = *window.get_selectionFlags();
    window.setEditingElement(project.project());
    select({block});
    EXPECT_EQ(items.get_blocks(), 1);
    EXPECT_EQ(items.get_count(), 1);
    EXPECT_TRUE(flags.get_renamable());
    EXPECT_TRUE(flags.get_groupable());
    // Selecting a block also makes the flow that holds it the current container.
    EXPECT_EQ(window.getCurrentFilterContainer(), project.flow());

    select({});
    EXPECT_EQ(items.get_blocks(), 0);
    // With nothing selected in the scene the count is still 1 and not 0: the one item is no block,
    // and it can be deleted but not renamed.
    EXPECT_EQ(items.get_count(), 1);
    EXPECT_TRUE(flags.get_deletable());
    EXPECT_FALSE(flags.get_renamable());
    EXPECT_TRUE(window.get_selectable());
}

TEST_F(MainWindowSelectionTest, ElementEventsKeepTheViewRight)
{
    window.setEditingElement(slide);
    // Removing the edited slide must move the window back to the project, or it would go on
    // editing an element that is gone.
    project.project()->removeSlide(slide);
    EXPECT_EQ(window.getEditingElement(), project.project());
    EXPECT_EQ(window.get_editingView()->get_mode(), EditingView::ProjectView);

    window.setEditingElement(group);
    project.flow()->removeGroup(group);
    EXPECT_EQ(window.getEditingElement(), project.project());
    EXPECT_EQ(selected(), QSet<ElementBase*>{project.project()})
        << "a destroyed group must not stay selected";

    window.setCurrentFilterContainer(project.flow());
    std::vector<FilterGroupElementBase*> containers; // the previous container of each change
    QObject::connect(&window, &MainWindow::currentFilterContainerChanged,
                     [&](FilterGroupElementBase* previous) { containers.push_back(previous); });
    // Kept for comparing addresses only; the flow is not used through this pointer after it is
    // removed.
    FilterGroupElementBase* removed = project.flow();
    project.project()->removeFilterManager(project.flow());
    // The change comes in two steps: from the removed flow to no container, then from none to the
    // other flow. Listeners therefore have to cope with a null previous container.
    EXPECT_EQ(containers, (std::vector<FilterGroupElementBase*>{removed, nullptr}));
    EXPECT_EQ(window.getCurrentFilterContainer(), project.otherFlow());

    QCoreApplication::setApplicationName("Quillbench");
    project.project()->setFileName("Bench");
    // Qt replaces [*] with the modified mark. With an empty file name the dash goes as well.
    EXPECT_EQ(window.windowTitle(), "Quillbench - Bench[*]");
    project.project()->setFileName("");
    EXPECT_EQ(window.windowTitle(), "Quillbench[*]");
}

TEST_F(MainWindowSelectionTest, AStartedFlowSetsStarted)
{
    int changes = 0;
    QObject::connect(&window, &MainWindow::startedChanged, [&] { ++changes; });
    project.flow()->start();
    // The window may follow the flow with a delay, so the state is polled. The second flow starts
    // while started is already true and must add no further signal.
    ASSERT_TRUE(Testing::eventually([&] { return window.get_started(); }));
    project.otherFlow()->start();
    EXPECT_EQ(changes, 1);
    project.flow()->stop();
    // Delivers what the stop has queued, so that a wrong switch to false would show in the next
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.get_started()) << "the other flow still runs";
    project.otherFlow()->stop();
    EXPECT_TRUE(Testing::eventually([&] { return !window.get_started(); }));
}

} // namespace
} // namespace Bench
