// The flow dock loaded through the project's GUI plug-in element into the
// application's own main window, on real blocks and panels: the tree and
// its marks as the editor moves, the selection both ways, double-click,
// the run buttons and the header actions.
#include "Bench/Testing/PinTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/CustomModel.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SelectionableObject.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFont>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <vector>

namespace Bench
{
namespace
{

// A second view on the shared selection that records what it is told.
class RecordingView : public SelectionableObject
{
public:
    // Stores one entry per call in call order, so an empty list means this view was told nothing
    // at all.
    void onSelectionChanged(const QSet<ElementBase*>& elements) override
    {
        told.push_back(elements);
    }
    std::vector<QSet<ElementBase*>> told;
};

// Each test gets its own project, main window and freshly loaded dock. The members are built in
// the order of their declaration before the constructor body runs, and destroyed in reverse after
// the destructor body, so the plug-in is loaded into a finished window and unloaded while that
// window still exists.
class FlowDockTest : public ::testing::Test
{
protected:
    FlowDockTest()
    {
        plugin = project.project()->createPanelPlugin(
            "FlowDock", Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        // The version macro is a string literal joined into the file name, so the library asked
        // for and the version the element was created with come from the same value.
        plugin->setPath(QCoreApplication::applicationDirPath() +
                        "/BenchPluginFlowDock-" QB_BENCH_VERSION ".so");
        plugin->load();
        // Must follow load(): the dock is looked up by its object name among the window's
        // children, and the tree view in turn among the dock's.
        dock = window.findChild<QDockWidget*>("FlowDock");
        view = dock->findChild<QTreeView*>("itemsView");
    }

    ~FlowDockTest() override
    {
        // Only the test that listens attaches the recorder, hence the check. The recorder is
        // destroyed before the window, being declared after it, so it has to leave the shared
        // selection first.
        if (recorder.getCurrentSelection())
            window.getCurrentSelection()->detach(&recorder);
        plugin->unload();
    }

    // The tree fixture: Main holds a block A and the groups g1 > g2 (g2 holds
    // Inner), Other holds a block B; a project panel; three slides with a panel each.
    void buildTree()
    {
        // The slides are appended in creation order, so slides[0] is Intro, slides[1] is Body and
        // slides[2] is End. Tests rely on these positions, and on A being the one block directly
        // in Main.
        Project* p = project.project();
        a = project.add(project.flow(), "A");
        g1 = project.flow()->createGroup("g1");
        g2 = g1->createGroup("g2");
        inner = project.add(g2, "Inner");
        b = project.add(project.otherFlow(), "B");
        p->createPanel("P", panels->getFactory("Box"));
        for (const char* name : {"Intro", "Body", "End"})
        {
            SlideElement* slide = p->createSlide(name);
            slide->createPanel(QString(name) + "Panel", panels->getFactory("Box"));
            slides.append(slide);
        }
    }

    CustomModel* model() const { return qobject_cast<CustomModel*>(view->model()); }
    // Looked up anew at each use rather than kept, because a plain model index is not valid across
    // changes of the model.
    QModelIndex rowOf(ElementBase* element) const { return model()->indexFromElement(element); }
    QPushButton* button(const char* name) const { return dock->findChild<QPushButton*>(name); }

    // The rows under parent, indented by depth; "*" marks a bold underlined
    // row, "+" an expanded one.
    std::string tree(const QModelIndex& parent = QModelIndex(), int depth = 0) const
    {
        // Walks the model depth first and writes each row before its children. It does not stop at
        // collapsed rows, so a missing line means a missing row, not a closed parent. A group at
        // depth 2 that is expanded but not marked gives four spaces, then "g2+".
        std::string text;
        for (int row = 0; row < model()->rowCount(parent); ++row)
        {
            const QModelIndex index = model()->index(row, 0, parent);
            const QFont font = index.data(Qt::FontRole).value<QFont>();
            // A row without a font of its own is not marked, and bold or underline alone does not
            // count either.
            const bool marked =
                index.data(Qt::FontRole).isValid() && font.bold() && font.underline();
            text += std::string(depth * 2, ' ') + index.data().toString().toStdString() +
                    (marked ? "*" : "") + (view->isExpanded(index) ? "+" : "") + "\n";
            text += tree(index, depth + 1);
        }
        return text;
    }

    // Ctrl-click: the row joins the view's selection.
    void addRow(ElementBase* element)
    {
        // Select without Clear keeps the rows already selected, and the current row does not move.
        // The run buttons go by the current row, so their tests use setCurrentIndex instead.
        view->selectionModel()->select(rowOf(element),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QSet<ElementBase*> shared() const { return window.getCurrentSelection()->getElements(); }

    QStringList warnings() const
    {
        // Takes in each dialog presented since the last clear(), whatever its icon, so comparing
        // with an empty list proves that no dialog came up.
        QStringList list;
        for (const Testing::PresentedDialog& dialog : presenter.presented())
            list << dialog.title + ": " + dialog.text;
        return list;
    }

    // Declared first because the fixture panels and the window below are built from it.
    Testing::PinTestProject project{"FlowDockTest"};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    Testing::AnsweringPresenter presenter;
    // Stands before the window, so dialogs are answered by the presenter from before the window is
    // built until after it is gone, and no test waits for a user.
    ScopedDialogPresenter scoped{presenter};
    MainWindow window{project.project(), nullptr};
    PanelPluginElement* plugin = nullptr;
    QDockWidget* dock = nullptr;
    QTreeView* view = nullptr;
    RecordingView recorder;
    FilterElement* a = nullptr;
    FilterElement* b = nullptr;
    FilterElement* inner = nullptr;
    FilterGroupElement* g1 = nullptr;
    FilterGroupElement* g2 = nullptr;
    QList<SlideElement*> slides;
};

// Reads the marks from the printed tree. The star follows the name directly, so a search for
// "Body*" cannot be met by the row of BodyPanel.
TEST_F(FlowDockTest, TheTreeFollowsTheEditorAndMarksWhatItShows)
{
    buildTree();
    // Inside a group the expected tree is just the path down to it: the slides, the other flow and
    // even block A of Main are absent, and the mark stays on the flow, not on g2.
    window.setEditingElement(g2);
    EXPECT_EQ(tree(), "Main*+\n"
                      "  g1+\n"
                      "    g2+\n"
                      "      Inner : PinList+\n");

    // With no element given, the whole project is listed. The indents in the searches below also
    // pin the levels: Flows at depth 1, Main at depth 2.
    window.setEditingElement(nullptr);
    const std::string projectView = tree();
    EXPECT_NE(projectView.find("Slides+\n"), std::string::npos) << projectView;
    EXPECT_NE(projectView.find("  Flows+\n    Main*"), std::string::npos) << projectView;
    EXPECT_EQ(projectView.find("Other*"), std::string::npos) << projectView;

    // Exactly the edited slide, then the flow made current.
    window.setEditingElement(slides[1]);
    std::string marks = tree();
    EXPECT_NE(marks.find("Body*"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("Main*"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("Intro*"), std::string::npos) << marks;

    window.setEditingElement(project.otherFlow());
    marks = tree();
    EXPECT_NE(marks.find("Other*"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("Main*"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("Body*"), std::string::npos) << marks;
    // Changes the current flow without a new editing element; the mark has to move from Other back
    // to Main all the same.
    window.setCurrentFilterContainer(project.flow());
    marks = tree();
    EXPECT_NE(marks.find("Main*"), std::string::npos) << marks;
    EXPECT_EQ(marks.find("Other*"), std::string::npos) << marks;
}

// Covers the way from the tree to the shared selection, where the two may differ: the view can
// hold more rows than were last reported.
TEST_F(FlowDockTest, TheTreeReportsOnlyTheNewRowsAndTheDeleteButtonFollowsTheSelection)
{
    buildTree();
    window.setEditingElement(nullptr);
    addRow(a);
    EXPECT_EQ(shared(), QSet<ElementBase*>{a});
    // The view now holds A and B, but the shared selection is replaced by the newly added row
    // alone, {b} and not {a, b}.
    addRow(b);
    EXPECT_EQ(shared(), QSet<ElementBase*>{b});
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(button("deleteButton")->isEnabled());

    // The view empties; the window's handler turns an empty selection into
    // the edited project, which the button follows.
    view->selectionModel()->select(rowOf(a),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    view->selectionModel()->select(rowOf(b),
                                   QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    EXPECT_TRUE(view->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(shared(), QSet<ElementBase*>{project.project()});
    EXPECT_TRUE(button("deleteButton")->isEnabled());
}

// Covers the way from the shared selection to the tree, with the recorder playing the other view
// that makes the selection.
TEST_F(FlowDockTest, ASelectionMadeElsewhereIsShownInOneChangeAndNeverReportedBack)
{
    buildTree();
    window.setEditingElement(nullptr);
    // Closes the rows first, so that finding B's parent expanded later shows that the dock opened
    // it.
    view->collapseAll();
    window.getCurrentSelection()->attach(&recorder);
    recorder.notifySelectionChanged(QSet<ElementBase*>{b}, false);

    EXPECT_TRUE(recorder.told.empty()) << "the dock reported the selection back";
    EXPECT_EQ(shared(), QSet<ElementBase*>{b});
    const QModelIndex row = rowOf(b);
    EXPECT_TRUE(view->selectionModel()->isRowSelected(row.row(), row.parent()));
    EXPECT_TRUE(view->isExpanded(row.parent())) << "the row is not shown";
    EXPECT_TRUE(button("deleteButton")->isEnabled());

    // Inner lies inside g2 and has no row in the project view. Only A may end up selected, which
    // also shows that B's row from the previous selection was dropped.
    recorder.notifySelectionChanged(QSet<ElementBase*>{a, inner}, false);
    EXPECT_EQ(view->selectionModel()->selectedRows(), QModelIndexList{rowOf(a)})
        << "a row the tree lacks is skipped";
    EXPECT_TRUE(recorder.told.empty());

    // The tree repaints its whole selection at each change of it.
    QSignalSpy changes(view->selectionModel(), &QItemSelectionModel::selectionChanged);
    // The spy starts with A selected, so two rows under different parents are added here.
    // Selecting them one by one would emit at least two signals; the single one expected needs one
    // combined selection.
    recorder.notifySelectionChanged(QSet<ElementBase*>{a, b, g1}, false);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), 3);
}

// Emits the view's signal directly, so no mouse position or visible window is needed. A
// double-clicked group or slide becomes the editing element, while a flow or a block in a flow
// leads to the project with that flow as current.
TEST_F(FlowDockTest, DoubleClickOpensTheRowsElement)
{
    buildTree();
    struct Case
    {
        const char* name;
        ElementBase* clicked;
        ElementBase* editing;
        // Null means not checked, as for the slide.
        FilterManagerElement* currentFlow;
        QSet<ElementBase*> selection; // empty: not checked
    } cases[] = {
        {"group", g1, g1, project.flow(), {}},
        {"flow", project.otherFlow(), project.project(), project.otherFlow(), {}},
        {"slide", slides[2], slides[2], nullptr, {}},
        {"block of another flow", b, project.project(), project.otherFlow(), {b}},
    };
    for (const Case& c : cases)
    {
        // Every case starts from Main, so Other can only have become the current flow through the
        // double-click of that case.
        window.setEditingElement(project.flow());
        emit view->doubleClicked(rowOf(c.clicked));
        EXPECT_EQ(window.getEditingElement(), c.editing) << c.name;
        if (c.currentFlow)
        {
            EXPECT_EQ(window.getCurrentFilterManager(), c.currentFlow) << c.name;
        }
        if (!c.selection.isEmpty())
        {
            EXPECT_EQ(shared(), c.selection) << c.name;
        }
    }
}

// The buttons depend on the tree's current row: editing a flow does not enable them until the row
// of the flow is made current.
TEST_F(FlowDockTest, TheRunButtonsFollowTheCurrentRowAndTheFlow)
{
    buildTree();
    window.setEditingElement(project.flow());
    QPushButton* startStop = button("startStopButton");
    QPushButton* step = button("stepButton");
    EXPECT_FALSE(startStop->isEnabled());
    EXPECT_FALSE(step->isEnabled());

    view->setCurrentIndex(rowOf(project.flow()));
    EXPECT_TRUE(startStop->isEnabled());
    EXPECT_FALSE(startStop->isChecked());
    EXPECT_TRUE(step->isEnabled());
    view->setCurrentIndex(rowOf(a));
    EXPECT_FALSE(startStop->isEnabled());
    EXPECT_FALSE(step->isEnabled());

    // Started elsewhere while current.
    view->setCurrentIndex(rowOf(project.flow()));
    // Starts the flow behind the dock's back. The button must show it as checked without a click,
    // and a running flow cannot be stepped.
    project.flow()->start();
    EXPECT_TRUE(startStop->isChecked());
    EXPECT_FALSE(step->isEnabled());
    project.flow()->stop();
    EXPECT_FALSE(startStop->isChecked());
    EXPECT_TRUE(step->isEnabled());

    // The button itself.
    startStop->click();
    EXPECT_TRUE(project.flow()->isStarted());
    EXPECT_FALSE(step->isEnabled());
    startStop->click();
    EXPECT_FALSE(project.flow()->isStarted());
    EXPECT_TRUE(step->isEnabled());
    EXPECT_EQ(warnings(), QStringList());
}

// The sink's Reads property counts for the test: it must stay "0" while a block is the current row
// and become "1" after a single step of the flow.
TEST_F(FlowDockTest, StepRunsOnePassOfTheCurrentFlowRowOnly)
{
    FilterElement* source = project.add(project.flow(), "source", "FilterRecorder");
    FilterElement* sink = project.add(project.flow(), "sink", "FilterRecorder");
    project.project()->createLink(source->getOutputPin("out"), sink->getInputPin("in"), false);
    window.setEditingElement(project.flow());

    view->setCurrentIndex(rowOf(sink));
    // With a block current the button is disabled and click() would do nothing, so the slot is
    // called by name to reach its own check of the row. The assertion fails if no such slot
    // exists.
    ASSERT_TRUE(QMetaObject::invokeMethod(dock, "on_stepButton_clicked"));
    EXPECT_EQ(sink->getPropertyValue("Reads"), "0");
    view->setCurrentIndex(rowOf(project.flow()));
    button("stepButton")->click();
    EXPECT_EQ(sink->getPropertyValue("Reads"), "1");
    EXPECT_FALSE(project.flow()->isStarted());
    EXPECT_EQ(warnings(), QStringList());
}

// A name without a number gets one, Main giving Main2, and the next free one follows as Main3. An
// existing number is counted up: Flow7 gives Flow8, not Flow72.
TEST_F(FlowDockTest, AddFlowDerivesTheNameFromTheCurrentFlowInOneUndoStep)
{
    window.onActionNewProjectTriggered();
    QUndoStack& undo = window.undoStack();
    for (const char* expected : {"Main2", "Main3"})
    {
        // Read anew in each round, so every click must add exactly one entry to the undo stack,
        // however many changes creating the flow takes.
        const int steps = undo.count();
        button("addFilterMgrButton")->click();
        FilterManagerElement* flow = project.project()->getFilterManagers().last();
        EXPECT_EQ(flow->getElementName(), expected);
        EXPECT_EQ(undo.count(), steps + 1);
        EXPECT_EQ(undo.text(undo.count() - 1), QString("Create filter manager '%1'").arg(expected));
        const QModelIndex row = rowOf(flow);
        EXPECT_TRUE(view->selectionModel()->isRowSelected(row.row(), row.parent())) << expected;
        EXPECT_EQ(shared(), QSet<ElementBase*>{flow});
    }

    FilterManagerElement* flow7 = project.project()->createFilterManager("Flow7");
    // Makes Flow7 the current flow, from which the next name is derived.
    window.setEditingElement(flow7);
    button("addFilterMgrButton")->click();
    EXPECT_EQ(project.project()->getFilterManagers().last()->getElementName(), "Flow8");
    EXPECT_EQ(warnings(), QStringList());
}

// With no current flow to derive from, the name tried is "Thread". Creating a flow of that name
// first forces the insertion to fail.
TEST_F(FlowDockTest, AddFlowWithATakenNameWarnsAndLeavesNoMacroOpen)
{
    project.project()->createFilterManager("Thread");
    window.setCurrentFilterContainer(nullptr);
    ASSERT_EQ(window.getCurrentFilterManager(), nullptr);
    // Counted after Thread was created, so the last check finds any flow left behind by the failed
    // attempt.
    const int flows = project.project()->getFilterManagers().size();

    button("addFilterMgrButton")->click();
    // Asserted rather than expected, because the lines below index the first dialog.
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Adding flow error");
    EXPECT_EQ(presenter.presented()[0].icon, QMessageBox::Warning);
    const QString text = presenter.presented()[0].text;
    EXPECT_TRUE(text.startsWith("Unable to insert a new flow 'Thread': ")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(".")) << text.toStdString();
    // The compared text is the message with an empty reason, so a longer one must state why the
    // insertion failed.
    EXPECT_GT(text.size(), QString("Unable to insert a new flow 'Thread': .").size());
    // A macro left open would swallow the commands that follow into the failed step.
    EXPECT_EQ(UndoEngine::instance().getPendingMacroCount(), 0);
    EXPECT_EQ(project.project()->getFilterManagers().size(), flows);
}

// Leaves out buildTree(), so there is no slide to copy or to take a name from.
TEST_F(FlowDockTest, AddSlideWithoutSlidesOpensSlide)
{
    ASSERT_TRUE(project.project()->getSlides().isEmpty());
    button("addSlideButton")->click();
    ASSERT_EQ(project.project()->getSlides().size(), 1);
    SlideElement* slide = project.project()->getSlides().first();
    EXPECT_EQ(slide->getElementName(), "Slide");
    EXPECT_EQ(window.getEditingElement(), slide);
    EXPECT_EQ(warnings(), QStringList());
}

TEST_F(FlowDockTest, AddSlideCopiesTheSelectedSlideAndLandsAfterIt)
{
    buildTree();
    SlideElement* body = slides[1];
    // Values set by hand, so that the checks below can tell a copy of Body from a slide with
    // default properties.
    body->getProperty("width").set("640");
    body->getProperty("height").set("480");
    body->getProperty("StyleSheet").set("QLabel { color: red; }");
    window.setEditingElement(nullptr);
    // Comes after the switch to the project view, so that Body is what is selected when the button
    // is clicked.
    window.getCurrentSelection()->synchronizeSelection({body}, nullptr);
    const int steps = window.undoStack().count();

    button("addSlideButton")->click();
    const auto& all = project.project()->getSlides();
    ASSERT_EQ(all.size(), 4);
    // Intro, Body and End held the indexes 0 to 2; the copy takes 2 and End moves on to 3.
    SlideElement* added = all[2];
    EXPECT_EQ(added->getElementName(), "Body2");
    EXPECT_EQ(added->getIndex(), 2);
    EXPECT_EQ(added->getPropertyValue("width"), "640");
    EXPECT_EQ(added->getPropertyValue("height"), "480");
    EXPECT_EQ(added->getPropertyValue("StyleSheet"), "QLabel { color: red; }");
    EXPECT_EQ(window.getEditingElement(), added);
    EXPECT_EQ(window.undoStack().count(), steps + 1);
    // Entries count from 0, so the old count is the index of the one new entry.
    EXPECT_EQ(window.undoStack().text(steps), "Create slide 'Body2'");
    EXPECT_EQ(warnings(), QStringList());
}

// A project must keep a flow, so a delete that covers all of them is refused as a whole.
TEST_F(FlowDockTest, DeletingEveryFlowWarnsAndRemovesNothing)
{
    buildTree();
    window.setEditingElement(nullptr);
    addRow(project.flow());
    // Both flow rows are selected in the view now, though the shared selection is given only the
    // last one. The refusal therefore depends on counting the view's rows.
    addRow(project.otherFlow());
    button("deleteButton")->click();
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Removing items");
    EXPECT_EQ(project.project()->getFilterManagers().size(), 2);
    // Main's own block is still there. Inner is not counted, as it belongs to g2.
    EXPECT_EQ(project.flow()->getFilters().size(), 1);

    // One block goes, as one undo step.
    presenter.clear();
    // Without this the two flow rows would still be selected along with A and the delete would
    // cover them too.
    view->clearSelection();
    addRow(a);
    button("deleteButton")->click();
    EXPECT_EQ(warnings(), QStringList());
    EXPECT_TRUE(project.flow()->getFilters().isEmpty());
}

// Saves a picture of the dock with a slide being edited; the test itself checks only that the
// folder and the file could be written.
TEST_F(FlowDockTest, Screenshot)
{
    buildTree();
    window.setEditingElement(slides[1]);
    dock->resize(318, 420);
    dock->show();
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(dock->grab().save(QString(SCREENSHOT_FOLDER) + "/flow-dock.png"));
}

} // namespace
} // namespace Bench
