// The history dock loaded through the project's GUI plug-in element into the
// application's own main window: its list and buttons follow the window's
// undo stack, and both move the project through its history.
#include "Bench/FilterManagerElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"
#include "Bench/UndoEngine.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/ComponentVersion.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUndoView>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

class HistoryDockTest : public ::testing::Test
{
protected:
    HistoryDockTest()
    {
        HelpEngine::setApplicationDirectory(applicationFolder.path());
        plugin = project->createPanelPlugin("HistoryDock",
                                            Weft::Core::ComponentVersion(QB_BENCH_VERSION));
        plugin->setPath(QCoreApplication::applicationDirPath() +
                        "/BenchPluginHistoryDock-" QB_BENCH_VERSION ".so");
        plugin->load();
        dock = window.findChild<QDockWidget*>("HistoryDock");
        view = dock->findChild<QUndoView*>("undoview");
        const QList<QAction*> actions = dock->findChild<QToolBar*>()->actions();
        undo = actions.value(0);
        redo = actions.value(1);
    }

    ~HistoryDockTest() override
    {
        plugin->unload();
        HelpEngine::setApplicationDirectory(QString());
    }

    // One edit of the project: a new flow, as one named step.
    void addFlow(const QString& name)
    {
        UndoEngine::ScopedMacro macro("Add flow " + name, true);
        project->createFilterManager(name);
    }

    QStringList rows() const
    {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString();
        return texts;
    }

    QToolButton* button(QAction* action) const
    {
        return qobject_cast<QToolButton*>(dock->findChild<QToolBar*>()->widgetForAction(action));
    }

    bool hasFlow(const QString& name) const
    {
        for (FilterManagerElement* flow : project->getFilterManagers())
            if (flow->getElementName() == name)
                return true;
        return false;
    }

    QTemporaryDir applicationFolder;
    Testing::TestProject project{"HistoryDockTest"};
    Testing::AnsweringPresenter presenter;
    ScopedDialogPresenter scoped{presenter};
    MainWindow window{project.get(), nullptr};
    QUndoStack& stack = window.undoStack();
    PanelPluginElement* plugin = nullptr;
    QDockWidget* dock = nullptr;
    QUndoView* view = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
};

TEST_F(HistoryDockTest, TheDockIsBuiltOnTheWindowsStack)
{
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dock->windowTitle(), "History");
    EXPECT_EQ(view->stack(), &stack);
    ASSERT_NE(undo, nullptr);
    ASSERT_NE(redo, nullptr);
    // The buttons show their icon texts beside the icons; the menu texts
    // follow the next step, in the toolkit's words.
    addFlow("A");
    EXPECT_EQ(undo->iconText(), "Undo");
    EXPECT_EQ(redo->iconText(), "Redo");
    EXPECT_EQ(undo->text(), "Undo Add flow A");
    EXPECT_FALSE(undo->icon().isNull());
    EXPECT_FALSE(redo->icon().isNull());
    ASSERT_NE(button(undo), nullptr);
    EXPECT_EQ(button(undo)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_TRUE(dock->findChild<QToolBar*>()->property("QssDockHeader").toBool());
}

TEST_F(HistoryDockTest, AnEmptyStackShowsOnlyItsLabelAndNothingToDo)
{
    ASSERT_EQ(stack.count(), 0);
    EXPECT_EQ(rows(), QStringList{"No history..."});
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());

    // Whatever empties the stack empties the list again.
    addFlow("A");
    window.undoEngine().reset();
    EXPECT_EQ(rows(), QStringList{"No history..."});
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(HistoryDockTest, TheListAndTheButtonsMoveThroughTheHistory)
{
    addFlow("A");
    addFlow("B");
    button(undo)->click();
    EXPECT_FALSE(hasFlow("B"));
    EXPECT_EQ(rows(), QStringList({"No history...", "Add flow A", "Add flow B"}));
    EXPECT_EQ(view->selectionModel()->currentIndex().row(), 1);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(redo->text(), "Redo Add flow B");

    // Choosing the last row redoes the second edit.
    view->setCurrentIndex(view->model()->index(2, 0));
    EXPECT_EQ(stack.index(), 2);
    EXPECT_TRUE(hasFlow("B"));
    EXPECT_FALSE(redo->isEnabled());

    // The empty row goes back to the start.
    view->setCurrentIndex(view->model()->index(0, 0));
    EXPECT_EQ(stack.index(), 0);
    EXPECT_FALSE(hasFlow("A"));
    EXPECT_FALSE(undo->isEnabled());
}

} // namespace
} // namespace Bench
