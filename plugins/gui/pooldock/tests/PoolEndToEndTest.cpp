// The application's first run with every GUI plug-in of the build: the
// default arrangement of the docks, and a block type dragged from the pool
// onto the flow as the offscreen platform delivers a drag (its own drag
// does nothing there): the pool view's drag data, entering, moving and
// dropping on the central view.
#include "Bench/Testing/FirstRunWindow.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/MainWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QToolBar>
#include <QTreeView>
#include <QUndoView>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

class PoolEndToEndTest : public ::testing::Test
{
protected:
    PoolEndToEndTest()
    {
        window.resize(1600, 1000);
        window.show();
        QCoreApplication::processEvents();
    }

    // "left", "right", "top" or "bottom", then " hidden" for a hidden one.
    std::string placeOf(QDockWidget* dock) const
    {
        std::string place;
        switch (window.dockWidgetArea(dock))
        {
        case Qt::LeftDockWidgetArea:
            place = "left";
            break;
        case Qt::RightDockWidgetArea:
            place = "right";
            break;
        case Qt::TopDockWidgetArea:
            place = "top";
            break;
        case Qt::BottomDockWidgetArea:
            place = "bottom";
            break;
        default:
            place = "none";
        }
        return dock->isHidden() ? place + " hidden" : place;
    }

    Testing::FirstRunWindow run{"PoolEndToEndTest"};
    MainWindow& window = run.window();
};

TEST_F(PoolEndToEndTest, TheFirstRunAppliesTheDefaultLayoutToThePluginsDocks)
{
    EXPECT_TRUE(run.presenter().presented().empty()) << "a plug-in failed to load";
    const struct
    {
        const char* dock;
        const char* place;
    } docks[] = {
        {"PoolDock", "left"},
        {"FlowDock", "left"},
        {"PropertyDock", "right"},
        {"HelpDock", "right"},
        {"LoggerDock", "right"},
        {"HistoryDock", "left hidden"},
    };
    for (const auto& d : docks)
    {
        SCOPED_TRACE(d.dock);
        QDockWidget* dock = run.dock(d.dock);
        ASSERT_NE(dock, nullptr);
        EXPECT_EQ(placeOf(dock), d.place);
    }
    // In the layout's order, top to bottom.
    EXPECT_LT(run.dock("PoolDock")->y(), run.dock("FlowDock")->y());
    EXPECT_LT(run.dock("PropertyDock")->y(), run.dock("HelpDock")->y());
    EXPECT_LT(run.dock("HelpDock")->y(), run.dock("LoggerDock")->y());
    auto* align = window.findChild<QToolBar*>("AlignToolbar");
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(window.toolBarArea(align), Qt::TopToolBarArea);
    EXPECT_TRUE(align->isVisible());

    QDir().mkpath(SCREENSHOT_FOLDER);
    EXPECT_TRUE(window.grab().save(SCREENSHOT_FOLDER "/docks-default.png"));
}

TEST_F(PoolEndToEndTest, ABlockTypeDraggedFromThePoolLandsInMainAndOneUndoTakesItBack)
{
    QTreeView* pool = run.poolView();
    ASSERT_NE(pool, nullptr);
    const QModelIndex row = run.draggedRow();
    ASSERT_TRUE(row.isValid());
    std::unique_ptr<QMimeData> data(pool->model()->mimeData({row}));
    ASSERT_NE(data, nullptr);
    QWidget* target = run.dropTarget();
    const QPoint at = target->rect().center() + QPoint(-60, 40);
    QUndoStack& stack = window.undoStack();
    const int undoCount = stack.count();

    QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    EXPECT_TRUE(move.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();

    EXPECT_EQ(run.checkDrop(at, undoCount), QStringList());
    const QString step = QString("Create block ") + run.DraggedType;
    EXPECT_EQ(stack.count(), undoCount + 1);
    EXPECT_EQ(stack.text(stack.count() - 1), step);
    // The history dock lists the stack: its last row is the new step.
    auto* history = window.findChild<QUndoView*>("undoview");
    ASSERT_NE(history, nullptr);
    QAbstractItemModel* rows = history->model();
    EXPECT_EQ(rows->data(rows->index(rows->rowCount() - 1, 0)).toString(), step);
    stack.undo();
    EXPECT_TRUE(run.mainFlow()->getFilters().isEmpty());
    EXPECT_TRUE(run.presenter().presented().empty());
}

} // namespace
} // namespace Bench
