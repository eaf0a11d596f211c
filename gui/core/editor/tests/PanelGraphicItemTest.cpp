// Panel items of the flow editor on panels of the GUI test plug-in: the box
// around the live view, its minimum size, the corner handles and the undo
// step of a resize drag, the hatch of a panel without instance.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelGraphicItem.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PanelView.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/Project.h"
#include "Bench/ResizerGraphicItem.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneImage.h"
#include "Bench/Testing/SceneViewer.h"
#include "Bench/UndoEngine.h"

#include <QFontMetricsF>
#include <QGraphicsProxyWidget>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// Fixture with a project, the plug-in supplying the panel types and a scene. The plug-in is loaded
// through the project and the scene refers to its panels, so the declaration order matters: the
// scene with its items is destroyed before the project.
class PanelGraphicItemTest : public ::testing::Test
{
protected:
    PanelElement* addPanel(const QString& name, const QString& type, const QSize& size,
                           bool enabled = true)
    {
        PanelElement* panel = _engine.project()->createPanel(name, _plugin->getFactory(type));
        // A panel that is not enabled has no instance, and its item therefore has no view to show.
        if (enabled)
            panel->enable();
        panel->setSize(size);
        return panel;
    }

    PanelGraphicItem* show(PanelElement* panel)
    {
        auto* item = new PanelGraphicItem(panel);
        // The scene takes ownership of the item, so tests keep only a plain pointer to it.
        _scene.addItem(item);
        return item;
    }

    PinTestProject _engine{"PanelGraphicItemTest"};
    PanelPluginElement* _plugin =
        Testing::loadFixturePanels(_engine.project(), FIXTURE_PANELS_FOLDER);
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(PanelGraphicItemTest, EnteringTheSceneHostsTheViewInTheFlowEditorMode)
{
    struct Case
    {
        const char* type;
        bool widget;
    } cases[] = {{"Box", false}, {"Label", true}, {"Button", true}};
    for (const Case& c : cases)
    {
        PanelElement* panel = addPanel(QString("p") + c.type, c.type, QSize(120, 80));
        // Set before the item is made, which shows that the item takes its position from the
        // panel.
        panel->setPosition(QPoint(10, 20));
        PanelGraphicItem* item = show(panel);

        EXPECT_EQ(item->type(), QGraphicsItem::UserType + 4) << c.type;
        EXPECT_EQ(item->pos(), QPointF(10, 20)) << c.type;
        ASSERT_NE(item->getView(), nullptr) << c.type;
        // Mode 1 is bit 0 alone, the bit that ties the size of the panel to that of its view.
        EXPECT_EQ(item->getView()->viewModes(), 1) << c.type;
        ASSERT_NE(item->getContentItem(), nullptr) << c.type;
        EXPECT_EQ(item->getContentItem()->parentItem(), item) << c.type;
        // A view made of a widget needs a proxy to live in the scene; the box is a graphics item
        // itself and has none.
        EXPECT_EQ(item->getProxy() != nullptr, c.widget) << c.type;
        EXPECT_EQ(item->getSize(), QSizeF(120, 80)) << c.type;
    }
}

TEST_F(PanelGraphicItemTest, TheBoxIsAtLeastAsWideAsItsTitleAndAsTallAsItsPinsWithTheViewCentred)
{
    PanelElement* panel = addPanel("A rather long panel title", "Label", QSize(20, 6));
    PanelGraphicItem* item = show(panel);

    // The expected width is measured here, so the font has to match the one the item uses for its
    // title.
    QFont title("Segoe UI");
    title.setPixelSize(13);
    const QRectF text = QFontMetricsF(title).boundingRect("A rather long panel title");
    // One pin at a margin of 14 on each side.
    const double pins = 14 * 2 + 10;
    // The pins need 14 * 2 + 10 = 38 in total. The title already covers its own height and 2 more,
    // so the content only has to supply the rest.
    const QSizeF minimum(int(text.width()), int(pins - text.height() - 2));
    // expandedTo() takes the larger value per dimension, so each minimum applies on its own: the
    // title may widen the box while the pins make it taller.
    EXPECT_EQ(item->getSize(), minimum.expandedTo(QSizeF(20, 6)).expandedTo(QSizeF(5, 5)));
    // The cast comes before the division, so halves are dropped: a box 161 wide gives int(141) / 2
    // = 70.
    EXPECT_EQ(item->getContentItem()->pos(), QPointF(int(item->getSize().width() - 20) / 2,
                                                     int(item->getSize().height() - 6) / 2));
}

// The handle of a corner, by its position flags.
ResizerGraphicItem* handle(const PanelGraphicItem* item, int position)
{
    // Yields null when no handle has the given position; the callers use the result without a
    // check.
    for (ResizerGraphicItem* resizer : item->getResizers())
        if (resizer->getPosition() == position)
            return resizer;
    return nullptr;
}

TEST_F(PanelGraphicItemTest, TheCornerHandlesShowWhileThePointerIsOverThePanel)
{
    PanelGraphicItem* item = show(addPanel("p", "Box", QSize(120, 80)));
    item->setPos(100, 100);
    // A fixed scene rectangle keeps the view from shifting when items change the extent of the
    // scene.
    _scene.setSceneRect(0, 0, 500, 400);
    Testing::SceneViewer viewer(_scene);
    ASSERT_EQ(item->getResizers().size(), 4);
    const auto shown = [item]
    {
        int count = 0;
        for (ResizerGraphicItem* resizer : item->getResizers())
            count += resizer->isVisible();
        return count;
    };
    EXPECT_EQ(shown(), 0);
    // The panel covers (100, 100) to (220, 180), so this point is inside it and the next one,
    // (400, 300), is outside.
    viewer.hover(QPointF(160, 140));
    EXPECT_EQ(shown(), 4);
    viewer.hover(QPointF(400, 300));
    EXPECT_EQ(shown(), 0);
    // At their corners of the content area.
    EXPECT_EQ(handle(item, ResizerGraphicItem::TopLeft)->pos(), QPointF(0, 0));
    EXPECT_EQ(handle(item, ResizerGraphicItem::BottomRight)->pos(), QPointF(120, 80));
}

// Adds an undo engine and a view for the pointer to a single panel. The stack is declared before
// the engine that refers to it, and the viewer goes before the scene of the base class.
class PanelResizeTest : public PanelGraphicItemTest
{
protected:
    // The panel "p" of 200 x 100 at (100, 100), its item hovered in a view.
    void SetUp() override
    {
        panel = addPanel("p", "Label", QSize(200, 100));
        panel->setPosition(QPoint(100, 100));
        item = show(panel);
        _scene.setSceneRect(0, 0, 600, 400);
        viewer = std::make_unique<Testing::SceneViewer>(_scene);
        // The handles are visible only while the pointer is over the panel, so a drag needs this
        // hover first.
        viewer->hover(QPointF(200, 150));
        // Drops whatever the setup may have recorded, so that the tests count only the steps of
        // their drag.
        stack.clear();
    }

    // Drags the handle at corner from its grip by offset.
    void dragHandle(int position, const QPointF& offset)
    {
        ResizerGraphicItem* resizer = handle(item, position);
        // The grip is computed once in scene coordinates, because the handle itself moves during
        // the drag.
        const QPointF grip = resizer->mapToScene(resizer->boundingRect().center());
        // The halfway point makes the drag arrive in two moves, which must still end up as one
        // undo step.
        viewer->drag({grip, grip + offset / 2, grip + offset});
    }

    // The smallest content height, never less than 10. A title height of 18, for example, gives 38
    // - 18 - 2 = 18.
    double minimumHeight() const
    {
        // One input pin at a margin of 14, spacing 10.
        return std::max(10.0, 14 * 2 + 10 - item->getTitleHeight() - 2);
    }

    QUndoStack stack;
    UndoEngine undo{_engine.project(), stack};
    PanelElement* panel = nullptr;
    PanelGraphicItem* item = nullptr;
    std::unique_ptr<Testing::SceneViewer> viewer;
};

TEST_F(PanelResizeTest, ABottomRightDragResizesWithOneUndoStep)
{
    dragHandle(ResizerGraphicItem::BottomRight, QPointF(40, 30));
    EXPECT_EQ(panel->getSize(), QSize(240, 130));
    EXPECT_EQ(panel->getPosition(), QPoint(100, 100));
    EXPECT_EQ(item->getSize(), QSizeF(240, 130));
    EXPECT_EQ(handle(item, ResizerGraphicItem::BottomRight)->pos(), QPointF(240, 130));

    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Resize panel 'p'");
    // One undo restores the panel, and the item follows without being told by the test.
    stack.undo();
    EXPECT_EQ(panel->getSize(), QSize(200, 100));
    EXPECT_EQ(item->getSize(), QSizeF(200, 100));
}

TEST_F(PanelResizeTest, ALeftOrTopHandleBelowTheMinimumMovesThePanelOnlyByWhatChanged)
{
    // Far past the opposite corner: the size stops at the minimum.
    dragHandle(ResizerGraphicItem::TopLeft, QPointF(400, 300));
    // The drag asks for 200 - 400 = -200 by 100 - 300 = -200, so both dimensions stop at their
    // minimum. The left edge then moves to 100 + 200 - 30 = 270, by 170 and not by the 400
    // dragged.
    const QSize minimum(30, int(minimumHeight()));
    EXPECT_EQ(panel->getSize(), minimum);
    // The bottom-right corner stays where it was.
    EXPECT_EQ(panel->getPosition(),
              QPoint(100 + 200 - minimum.width(), 100 + 100 - minimum.height()));
    EXPECT_EQ(item->pos(), QPointF(panel->getPosition()));

    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Resize panel 'p'");
    // Size and position changed together and come back together with this single undo.
    stack.undo();
    EXPECT_EQ(panel->getSize(), QSize(200, 100));
    EXPECT_EQ(panel->getPosition(), QPoint(100, 100));
    EXPECT_EQ(item->pos(), QPointF(100, 100));
}

TEST_F(PanelResizeTest, ResizingFromOutsideKeepsTheMinimum)
{
    // resizeItem() takes the outer size, which includes 7 more in width and the title height plus
    // 5 in height. 307 thus leaves 300 for the panel, and the height leaves 160.
    item->resizeItem(QSizeF(307, 160 + item->getTitleHeight() + 5));
    EXPECT_EQ(panel->getSize(), QSize(300, 160));
    item->resizeItem(QSizeF(1, 1));
    EXPECT_EQ(panel->getSize(), QSize(30, int(minimumHeight())));
}

TEST_F(PanelGraphicItemTest, APanelWithoutInstanceIsHatchedAndEnablingShowsItsViewAtOnce)
{
    PanelElement* panel = addPanel("p", "Box", QSize(120, 80), false);
    PanelGraphicItem* item = show(panel);
    const auto content = [&]
    {
        // Each call paints the scene anew, so the same lambda shows the state before enabling,
        // after it and after disabling.
        const Testing::SceneImage image(_scene, item->sceneBoundingRect());
        return image;
    };
    const QRectF inside(10, 10, 30, 30);
    EXPECT_EQ(item->getView(), nullptr);
    EXPECT_TRUE(content().contains(QColor(238, 238, 238), inside, 0));

    // The item is already in the scene and is not added again; it has to react to the panel's
    // change by itself.
    panel->enable();
    ASSERT_NE(item->getView(), nullptr);
    EXPECT_EQ(item->getView()->viewModes(), 1);
    // The box view draws its rectangle over the white background.
    EXPECT_FALSE(content().contains(QColor(238, 238, 238), inside, 0));
    EXPECT_TRUE(content().contains(QColor(Qt::darkCyan), inside, 0));

    // Disabling takes the instance away, so the item must let go of the view and its content item
    // and return to the hatch.
    panel->disable();
    EXPECT_EQ(item->getView(), nullptr);
    EXPECT_EQ(item->getContentItem(), nullptr);
    EXPECT_TRUE(content().contains(QColor(238, 238, 238), inside, 0));
}

} // namespace
} // namespace Bench
