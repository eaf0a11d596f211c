// Panel items of the slide editor on panels of the GUI test plug-in: the
// inert view (against the live one of the flow editor), the eight handles and
// which of them fit, resizing down to nothing, the name label above the panel.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelGraphicItem.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PanelSlideBuilderGraphicItem.h"
#include "Bench/PanelView.h"
#include "Bench/Project.h"
#include "Bench/ResizerGraphicItem.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/RecordingScene.h"
#include "Bench/Testing/SceneViewer.h"
#include "Bench/UndoEngine.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QPushButton>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// Fixture with one slide whose panels come from the fixture plug-in's factories. A test makes the
// panel first and then the item showing it. After that it changes the panel and reads the item, or
// works the item with the mouse and reads the panel.
class PanelSlideBuilderGraphicItemTest : public ::testing::Test
{
protected:
    // The panel is enabled before it gets its size. Tests never delete the returned pointer, not
    // even where they delete the item that shows it.
    PanelElement* addPanel(const QString& name, const QString& type, const QSize& size)
    {
        PanelElement* panel = _slide->createPanel(name, _plugin->getFactory(type));
        panel->enable();
        panel->setSize(size);
        return panel;
    }

    // addItem hands the item to the scene, which deletes it at the latest when the fixture goes.
    PanelSlideBuilderGraphicItem* show(PanelElement* panel)
    {
        auto* item = new PanelSlideBuilderGraphicItem(panel);
        _scene.addItem(item);
        return item;
    }

    // Looks the handle up by its position value, so tests don't depend on the order of
    // getResizers(). Callers use the result without a null check, so a position must belong to one
    // of the eight handles.
    static ResizerGraphicItem* handle(const PanelSlideBuilderGraphicItem* item, int position)
    {
        for (ResizerGraphicItem* resizer : item->getResizers())
            if (resizer->getPosition() == position)
                return resizer;
        return nullptr;
    }

    // Declaration order matters here. The plug-in and the slide are taken from the project, and
    // the scene keeps a reference to the log. Destruction runs backwards, so the scene and its
    // items go while the panels still exist.
    PinTestProject _engine{"PanelSlideBuilderGraphicItemTest"};
    PanelPluginElement* _plugin =
        Testing::loadFixturePanels(_engine.project(), FIXTURE_PANELS_FOLDER);
    SlideElement* _slide = _engine.project()->createSlide("Intro");
    EventLog _log;
    RecordingScene _scene{_log};
};

TEST_F(PanelSlideBuilderGraphicItemTest, TheViewShowsInTheSlideEditorModeBehindTheFrame)
{
    PanelElement* panel = addPanel("p", "Label", QSize(120, 80));
    panel->setPosition(QPoint(30, 40));
    PanelSlideBuilderGraphicItem* item = show(panel);

    EXPECT_EQ(item->type(), QGraphicsItem::UserType + 5);
    EXPECT_EQ(item->pos(), QPointF(30, 40));
    ASSERT_NE(item->getView(), nullptr);
    EXPECT_EQ(item->getView()->viewModes(), 3);
    ASSERT_NE(item->getProxy(), nullptr);
    // A child with this flag is painted before its parent, so what the item paints itself lies
    // over the panel's view.
    EXPECT_TRUE(item->getProxy()->flags() & QGraphicsItem::ItemStacksBehindParent);
    EXPECT_EQ(item->getProxy()->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_EQ(item->contentRect(), QRectF(0, 0, 120, 80));
    // The frame adds 5 on each side of the content: the origin moves to -5, and 120 x 80 grows to
    // 130 x 90.
    EXPECT_EQ(item->boundingRect(), QRectF(-5, -5, 130, 90));
    EXPECT_EQ(item->getResizers().size(), 8);
}

// A button panel clicked in the middle, shown by the item of each editor.
TEST_F(PanelSlideBuilderGraphicItemTest, AWidgetPanelTakesClicksInTheFlowEditorOnly)
{
    // The number of clicks is what one click must add. It serves again below, where the total
    // after two clicks is checked.
    struct Case
    {
        const char* editor;
        std::function<QGraphicsItem*(PanelElement*)> makeItem;
        int clicks;
    } cases[] = {
        {"flow", [](PanelElement* panel) { return new PanelGraphicItem(panel); }, 1},
        {"slide", [](PanelElement* panel) { return new PanelSlideBuilderGraphicItem(panel); }, 0},
    };
    // A fixed scene rectangle keeps the view's mapping from shifting as items come and go between
    // the cases.
    _scene.setSceneRect(-50, -50, 400, 300);
    Testing::SceneViewer viewer(_scene);
    for (const Case& c : cases)
    {
        // Both panels stay in the same slide, so each gets a name of its own: "bflow" and
        // "bslide".
        PanelElement* panel = addPanel(QString("b") + c.editor, "Button", QSize(100, 40));
        QGraphicsItem* item = c.makeItem(panel);
        _scene.addItem(item);
        QGraphicsProxyWidget* proxy = nullptr;
        // The two item classes are only known as QGraphicsItem here, so the proxy is searched for
        // among the children.
        for (QGraphicsItem* child : item->childItems())
            if (auto* found = dynamic_cast<QGraphicsProxyWidget*>(child))
                proxy = found;
        ASSERT_NE(proxy, nullptr) << c.editor;
        auto* button = qobject_cast<QPushButton*>(proxy->widget());
        ASSERT_NE(button, nullptr) << c.editor;
        int clicks = 0;
        // The lambda refers to this turn's counter, so the button must not be clicked once the
        // turn is over.
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });

        // The middle of the 100 x 40 panel, which keeps its initial position at the scene's
        // origin.
        viewer.click(QPointF(50, 20));
        EXPECT_EQ(clicks, c.clicks) << c.editor;
        // Not even when sent straight to the proxy: the slide item filters them.
        for (QEvent::Type type :
             {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease})
        {
            QGraphicsSceneMouseEvent event(type);
            event.setButton(Qt::LeftButton);
            // On a release the button that has just gone up is no longer among those held down.
            event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton
                                                                     : Qt::NoButton);
            // Item and scene position can be the same numbers only because the proxy sits at the
            // scene's origin.
            event.setPos(QPointF(50, 20));
            event.setScenePos(QPointF(50, 20));
            // sendEvent skips the search for the item under the mouse but still runs the event
            // filters installed on the proxy.
            _scene.sendEvent(proxy, &event);
        }
        EXPECT_EQ(clicks, 2 * c.clicks) << c.editor;
        // In the slide editor the click selects the panel instead.
        EXPECT_EQ(item->isSelected(), c.clicks == 0) << c.editor;
        // The next panel appears at the same place, so this item must be gone before the next
        // click.
        delete item;
    }
}

TEST_F(PanelSlideBuilderGraphicItemTest, HandlesFitTheSizeAndTheBottomRightOneAlwaysFits)
{
    PanelElement* panel = addPanel("p", "Box", QSize(100, 100));
    PanelSlideBuilderGraphicItem* item = show(panel);
    // The digits of each expected string follow this order, the four sides first and then the
    // corners.
    const int order[] = {ResizerGraphicItem::Top,        ResizerGraphicItem::Left,
                         ResizerGraphicItem::Bottom,     ResizerGraphicItem::Right,
                         ResizerGraphicItem::TopLeft,    ResizerGraphicItem::TopRight,
                         ResizerGraphicItem::BottomLeft, ResizerGraphicItem::BottomRight};
    // Top and bottom depend on the width, left and right on the height: 39 is enough for them, 38
    // is not. So 30 x 100 loses top and bottom ("0101") but keeps its corners. At 12 x 12 only the
    // bottom-right corner is left, and it stays even at 0 x 0, so the panel can be pulled open
    // again.
    struct Case
    {
        QSize size;
        const char* fits; // top, left, bottom, right, then the corners TL, TR, BL, BR
    } cases[] = {
        {QSize(100, 100), "11111111"}, {QSize(30, 100), "01011111"}, {QSize(100, 30), "10101111"},
        {QSize(39, 39), "11111111"},   {QSize(38, 38), "00001111"},  {QSize(12, 12), "00000001"},
        {QSize(0, 0), "00000001"},
    };
    for (const Case& c : cases)
    {
        // Only the panel is resized. The item has to pick up the new size itself before its
        // handles are asked.
        panel->setSize(c.size);
        std::string fits;
        for (int position : order)
        {
            ResizerGraphicItem* resizer = handle(item, position);
            fits += resizer->fits() ? '1' : '0';
            // A handle that does not fit is not drawn.
            EXPECT_EQ(bool(resizer->flags() & QGraphicsItem::ItemHasNoContents), !resizer->fits());
        }
        EXPECT_EQ(fits, c.fits) << c.size.width() << "x" << c.size.height();
    }
}

TEST_F(PanelSlideBuilderGraphicItemTest, APanelCanBeDraggedDownToNothingInOneUndoStep)
{
    PanelElement* panel = addPanel("p", "Box", QSize(100, 60));
    panel->setPosition(QPoint(100, 100));
    PanelSlideBuilderGraphicItem* item = show(panel);
    QUndoStack stack;
    // Set up after the panel has been created and placed, so the single step counted below is the
    // drag.
    UndoEngine undo(_engine.project(), stack);
    _scene.setSceneRect(0, 0, 500, 400);
    Testing::SceneViewer viewer(_scene);
    // The pointer over the panel's middle brings up the handles. A hidden item gets no mouse
    // events, so the drag needs this first.
    viewer.hover(QPointF(150, 130));
    ResizerGraphicItem* resizer = handle(item, ResizerGraphicItem::TopLeft);
    ASSERT_TRUE(resizer->isVisible());

    // Taken before the drag, because the handle moves along with the corner it holds.
    const QPointF grip = resizer->mapToScene(-3, -3);
    // The last point lies 300 beyond the grip, far past the opposite corner. The size must stop at
    // 0 instead of turning negative, and the corner stops at (100 + 100, 100 + 60) = (200, 160).
    // Both moves belong to one drag and must end up in one undo step.
    viewer.drag({grip, grip + QPointF(50, 20), grip + QPointF(300, 300)});
    EXPECT_EQ(panel->getSize(), QSize(0, 0));
    // The bottom-right corner stayed.
    EXPECT_EQ(panel->getPosition(), QPoint(200, 160));
    EXPECT_EQ(item->pos(), QPointF(200, 160));
    EXPECT_EQ(item->contentRect(), QRectF(0, 0, 0, 0));

    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Resize panel 'p'");
    // One undo has to bring back size and position together, since dragging the top-left corner
    // changed both.
    stack.undo();
    EXPECT_EQ(panel->getSize(), QSize(100, 60));
    EXPECT_EQ(item->pos(), QPointF(100, 100));
}

TEST_F(PanelSlideBuilderGraphicItemTest, LabelAndHandlesStayWhileTheItemIsSelected)
{
    PanelSlideBuilderGraphicItem* item = show(addPanel("p", "Box", QSize(100, 60)));
    item->setPos(100, 100);
    _scene.setSceneRect(0, 0, 500, 400);
    Testing::SceneViewer viewer(_scene);
    // True only if the label and every handle are visible. The checks for the undecorated state
    // look at the label alone.
    const auto decorated = [item]
    {
        bool all = item->getNameLabel()->isVisible();
        for (ResizerGraphicItem* resizer : item->getResizers())
            all = all && resizer->isVisible();
        return all;
    };
    EXPECT_FALSE(item->getNameLabel()->isVisible());

    viewer.hover(QPointF(150, 130));
    EXPECT_TRUE(decorated());
    viewer.hover(QPointF(400, 300));
    EXPECT_FALSE(item->getNameLabel()->isVisible());

    viewer.hover(QPointF(150, 130));
    // Selected while the pointer is still over the item. When the pointer then leaves, the
    // selection alone must keep the decorations.
    item->setSelected(true);
    EXPECT_EQ(item->zValue(), 7);
    viewer.hover(QPointF(400, 300));
    EXPECT_TRUE(decorated());

    item->setSelected(false);
    EXPECT_FALSE(item->getNameLabel()->isVisible());
    EXPECT_EQ(item->zValue(), 4);
}

TEST_F(PanelSlideBuilderGraphicItemTest, TheNameSitsAboveTheRightEdgeOrCentredWhenTooWide)
{
    PanelElement* panel = addPanel("p", "Box", QSize(200, 60));
    PanelSlideBuilderGraphicItem* item = show(panel);
    QGraphicsSimpleTextItem* label = item->getNameLabel();
    const QRectF shortName = label->boundingRect();
    // The label ends 5 short of the right edge and its lower edge rests on the panel's top. Its
    // measured size is used because text width depends on the font.
    EXPECT_EQ(label->pos(), QPointF(200 - shortName.width() - 5, -shortName.height()));

    panel->setElementName("A name far wider than the panel it names");
    const QRectF longName = label->boundingRect();
    EXPECT_EQ(label->text(), "A name far wider than the panel it names");
    // Makes sure that the name really is too wide in the font at hand, or the next check would
    // test the wrong layout. A label 260 wide, for instance, would start at (200 - 260) / 2 = -30
    // and stick out equally on both sides.
    EXPECT_GT(longName.width() + 5, 200);
    EXPECT_EQ(label->pos(), QPointF((200 - longName.width()) / 2, -longName.height()));
}

} // namespace
} // namespace Bench
