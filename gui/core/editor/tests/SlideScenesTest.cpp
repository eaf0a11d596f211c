// The slide editor and the slide viewer on panels of the GUI test plug-in:
// geometry, the slide's style, the shared pin column, restacking, views that
// follow the panels' enabling, a slide destroyed while shown, dropped panel
// factories, and a panel whose plug-in is missing.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/GraphicItemBase.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinBagGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/Project.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/SlideWidget.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/UndoEngine.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>

#include <QApplication>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsView>
#include <QMimeData>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Bench
{
namespace
{

using Testing::PinTestProject;

// Both scenes are declared after the project, so they are destroyed before the slide and the
// panels they show. They start without a slide: each test calls showSlide() itself, before or
// after adding panels as it needs.
class SlideScenesTest : public ::testing::Test
{
protected:
    SlideScenesTest()
    {
        _slide->setProperty("width", "1024");
        _slide->setProperty("height", "768");
    }

    // Adds an enabled panel of 100 by 60, on top of those already there. It is enabled because the
    // viewer shows no item for a disabled panel. The type names a factory of the fixture plug-in.
    PanelElement* addPanel(const QString& name, const QString& type, const QPoint& position)
    {
        PanelElement* panel = _slide->createPanel(name, _plugin->getFactory(type));
        panel->enable();
        panel->setSize(QSize(100, 60));
        panel->setPosition(position);
        return panel;
    }

    // The items of the slide's panels in the scene's stacking order, bottom first.
    static QList<PanelElement*> stacking(QGraphicsScene& scene,
                                         const std::function<PanelElement*(QGraphicsItem*)>& of)
    {
        // The callback returns null for an item that stands for no panel, and such items are left
        // out of the order.
        QList<PanelElement*> order;
        for (QGraphicsItem* item : scene.items(Qt::AscendingOrder))
            if (PanelElement* panel = of(item))
                order.append(panel);
        return order;
    }

    QList<PanelElement*> editorStacking()
    {
        return stacking(_editor,
                        [](QGraphicsItem* item) -> PanelElement*
                        {
                            // The type must be checked before the casts below, which are unchecked
                            // and would be undefined for an item of another class.
                            if (item->type() != QGraphicsItem::UserType + 5)
                                return nullptr;
                            return static_cast<PanelElement*>(
                                static_cast<GraphicItemBase*>(item)->getElement());
                        });
    }

    QList<PanelElement*> viewerStacking()
    {
        return stacking(_viewer,
                        [this](QGraphicsItem* item) -> PanelElement*
                        {
                            // Here the way goes from panel to item: the scene is asked for the
                            // item of each panel until one matches. A panel without a view yields
                            // null, which equals no item of the scene, so it drops out of the
                            // order.
                            for (PanelElement* panel : _slide->getPanels())
                                if (_viewer.panelItem(panel) == item)
                                    return panel;
                            return nullptr;
                        });
    }

    PinTestProject _engine{"SlideScenesTest"};
    PanelPluginElement* _plugin =
        Testing::loadFixturePanels(_engine.project(), FIXTURE_PANELS_FOLDER);
    SlideElement* _slide = _engine.project()->createSlide("Intro");
    SlideBuilderScene _editor;
    SlideViewerScene _viewer;
};

TEST_F(SlideScenesTest, EditorHasAMarginAroundTheSlideAndTheViewerNone)
{
    _editor.showSlide(_slide);
    _viewer.showSlide(_slide);
    // The margin is 100 on each side: 1024 + 200 = 1224 and 768 + 200 = 968, starting at -100. The
    // slide's own corner stays at (0, 0) in both scenes, so panel positions mean the same in each.
    EXPECT_EQ(_editor.sceneRect(), QRectF(-100, -100, 1224, 968));
    EXPECT_EQ(_viewer.sceneRect(), QRectF(0, 0, 1024, 768));
    ASSERT_NE(_editor.getSlideWidget(), nullptr);
    EXPECT_EQ(_editor.getSlideWidget()->size(), QSize(1024, 768));

    // Resizing the slide while it is shown must reach the scene at once: 640 + 200 = 840, with the
    // height unchanged. The pin column is as high as the slide, without the margin.
    _slide->setProperty("width", "640");
    EXPECT_EQ(_editor.sceneRect(), QRectF(-100, -100, 840, 968));
    EXPECT_EQ(_editor.getSlideWidget()->size(), QSize(640, 768));
    EXPECT_EQ(_editor.getPinBag()->getHeight(), 768);
}

TEST_F(SlideScenesTest, SlideViewRulesStyleTheEditorsSlideWidgetInTheirExactCase)
{
    struct Case
    {
        const char* styleSheet;
        QColor expected;
    };
    // Qt style sheets write the :: of a class name as two hyphens. An invalid colour marks the
    // case whose rule must not apply, because the class name there is in lower case.
    const Case cases[] = {
        {"Bench--SlideView { background-color: rgb(200, 20, 30); }", QColor(200, 20, 30)},
        {"Bench--SlideWidget { background-color: rgb(20, 200, 30); }", QColor(20, 200, 30)},
        {"bench--slideview { background-color: rgb(200, 20, 30); }", QColor()},
    };
    _editor.showSlide(_slide);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.styleSheet);
        _slide->setProperty("StyleSheet", c.styleSheet);
        // Fetched anew for each case, so the test does not depend on the widget surviving a change
        // of the style sheet.
        SlideWidget* widget = _editor.getSlideWidget();
        ASSERT_NE(widget, nullptr);
        // The slide has no panels, so the pixel at (10, 10) shows the bare background.
        const QImage image = widget->grab(QRect(0, 0, 20, 20)).toImage();
        if (c.expected.isValid())
            EXPECT_EQ(image.pixelColor(10, 10), c.expected);
        else
            EXPECT_NE(image.pixelColor(10, 10), QColor(200, 20, 30));
    }
}

TEST_F(SlideScenesTest, SharedPinsLineTheSlidesLeftEdge)
{
    FilterElement* block = _engine.add(_engine.flow(), "Source");
    // Guards the call of front() below, which is undefined on an empty list.
    ASSERT_FALSE(block->getOutputPins().isEmpty());
    _engine.project()->createSharedPin("Shared", block->getOutputPins().front());
    _editor.showSlide(_slide);

    PinBagGraphicItem* bag = _editor.getPinBag();
    ASSERT_NE(bag, nullptr);
    ASSERT_EQ(bag->getPinItems().size(), 1);
    const QRectF pin = bag->getPinItems().front()->sceneBoundingRect();
    // The pin's centre may lie on either side of the edge at x = 0, by less than the pin's width
    // plus 10: a pin 12 wide must be closer than 22.
    EXPECT_LT(std::abs(pin.center().x()), pin.width() + 10);
    EXPECT_GE(pin.top(), 0);
    EXPECT_LE(pin.bottom(), 768);
}

// The small square at the slide's edge says which pin it shares.
TEST_F(SlideScenesTest, ASharedPinsSquareNamesItsPinInItsToolTip)
{
    FilterElement* block = _engine.add(_engine.flow(), "Source");
    _engine.project()->createSharedPin("Shared", block->getOutputPins().front());
    _editor.showSlide(_slide);
    // Tool tips go through a view: it finds the item under the pointer and shows that item's text,
    // so the scene alone would not do.
    QGraphicsView view(&_editor);
    view.resize(1200, 900);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    PinGraphicItem* pin = _editor.getPinBag()->getPinItems().front();
    // Scrolls first, since the point computed next holds just for the current scroll position.
    view.ensureVisible(pin);
    const QPoint at = view.mapFromScene(pin->sceneBoundingRect().center());
    QHelpEvent help(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    // The viewport is the widget that gets the mouse and help events of a graphics view, and the
    // position is in its coordinates.
    QCoreApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "output pin 'Shared'");
    // The tool tip is shared by the whole application, so it is put away before other tests run.
    QToolTip::hideText();
}

TEST_F(SlideScenesTest, RestackingFollowsThePanelOrderInBothScenes)
{
    QList<PanelElement*> panels;
    // Labels and boxes alternate, 10 apart and 100 wide, so neighbours overlap and the stacking
    // order matters.
    for (int i = 0; i < 4; ++i)
        panels.append(addPanel(QString("p%1").arg(i), i % 2 ? "Box" : "Label", QPoint(10 * i, 0)));
    _editor.showSlide(_slide);
    _viewer.showSlide(_slide);
    ASSERT_EQ(editorStacking(), panels);
    ASSERT_EQ(viewerStacking(), panels);

    // A selected panel sits higher while selected; the order must still hold.
    _editor.itemFromElement(panels[3])->setSelected(true);
    // The index is the place after the move: taking p0 out of p0, p1, p2, p3 and putting it at 2
    // gives p1, p2, p0, p3.
    _slide->movePanel(panels[0], 2);
    EXPECT_EQ(_slide->getPanels(),
              (QList<PanelElement*>{panels[1], panels[2], panels[0], panels[3]}));
    // Deselecting must drop p3 back to its place in the new order, not to one remembered from
    // before the move.
    _editor.clearSelection();
    EXPECT_EQ(editorStacking(), _slide->getPanels());
    EXPECT_EQ(viewerStacking(), _slide->getPanels());

    _slide->movePanel(panels[0], 0);
    EXPECT_EQ(_slide->getPanels(), panels);
    EXPECT_EQ(editorStacking(), panels);
    EXPECT_EQ(viewerStacking(), panels);
}

TEST_F(SlideScenesTest, ViewerRestacksAroundAPanelWithoutView)
{
    QList<PanelElement*> panels;
    for (int i = 0; i < 4; ++i)
        panels.append(addPanel(QString("p%1").arg(i), "Box", QPoint(10 * i, 0)));
    _viewer.showSlide(_slide);
    // Disabling takes the panel's item out of the viewer, while the panel keeps its place in the
    // slide's order.
    panels[1]->disable();
    ASSERT_EQ(_viewer.panelItem(panels[1]), nullptr);

    // The slide's order becomes p3, p0, p1, p2. The viewer must place p0 and p2 correctly although
    // p1 between them has no item to stack against.
    _slide->movePanel(panels[3], 0);
    EXPECT_EQ(viewerStacking(), (QList<PanelElement*>{panels[3], panels[0], panels[2]}));
}

TEST_F(SlideScenesTest, ViewerShowsAFreshViewWhenAPanelIsEnabledAgain)
{
    PanelElement* panel = addPanel("p", "Label", QPoint(30, 40));
    _viewer.showSlide(_slide);
    QGraphicsItem* first = _viewer.panelItem(panel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->pos(), QPointF(30, 40));

    // From here on the old item is gone from the scene, so the pointer in first must not be used
    // again.
    panel->disable();
    EXPECT_EQ(_viewer.panelItem(panel), nullptr);
    EXPECT_TRUE(_viewer.items().isEmpty());

    // Moved while it has no view, so the new view has to take its position from the panel. The two
    // properties below are set after enabling and must reach the new view as changes.
    panel->setPosition(QPoint(70, 80));
    panel->enable();
    panel->setProperty("Visible", "0");
    panel->setProperty("Tooltip", "Speed in km/h");
    QGraphicsItem* fresh = _viewer.panelItem(panel);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->pos(), QPointF(70, 80));
    EXPECT_FALSE(fresh->isVisible());
    EXPECT_EQ(fresh->toolTip(), "Speed in km/h");
}

TEST_F(SlideScenesTest, DestroyingTheShownSlideEmptiesBothScenes)
{
    addPanel("p", "Label", QPoint(0, 0));
    _editor.showSlide(_slide);
    _viewer.showSlide(_slide);
    ASSERT_FALSE(_editor.items().isEmpty());
    ASSERT_FALSE(_viewer.items().isEmpty());

    // Neither scene is told directly; both have to notice that their slide goes away, drop their
    // items and forget the slide.
    _engine.project()->removeSlide(_slide);
    EXPECT_EQ(_editor.getSlide(), nullptr);
    EXPECT_EQ(_viewer.getSlide(), nullptr);
    EXPECT_TRUE(_editor.items().isEmpty());
    EXPECT_TRUE(_viewer.items().isEmpty());
}

TEST_F(SlideScenesTest, APanelDroppedOnTheSlideLandsThereInOneStep)
{
    QUndoStack stack;
    UndoEngine undo(_engine.project(), stack);
    SelectionSynchronizer selection;
    selection.attach(&_editor);
    addPanel("Box", "Box", QPoint(0, 0));
    _editor.showSlide(_slide);
    _viewer.showSlide(_slide);
    EXPECT_EQ(_editor.getAcceptedMimetypes(), QStringList{MimeDataHelper::MimeType::panelFactory});
    // Adding the first panel may have left entries on the stack; without this the count below
    // would not be that of the drop alone.
    stack.clear();

    // The event does not take ownership of the data. Declared before the event, the data also
    // outlives it.
    std::unique_ptr<QMimeData> data(MimeDataHelper::exportPanelFactory(_plugin->getFactory("Box")));
    QGraphicsSceneDragDropEvent event(QEvent::GraphicsSceneDrop);
    event.setMimeData(data.get());
    // The position is rounded, not cut off: 300.4 becomes 300 and 200.6 becomes 201.
    event.setScenePos(QPointF(300.4, 200.6));
    QApplication::sendEvent(&_editor, &event);

    ASSERT_EQ(_slide->getPanels().size(), 2);
    PanelElement* made = _slide->getPanels().back();
    // The name Box is already taken by the panel added above, so the new one gets a number.
    EXPECT_EQ(made->getElementName(), "Box2");
    EXPECT_EQ(made->getPosition(), QPoint(300, 201));
    EXPECT_TRUE(made->isEnabled());
    // The panel must belong to the slide and not to the project itself.
    EXPECT_TRUE(_engine.project()->getPanels().isEmpty());
    // Creating, placing and enabling the panel make a single entry, so one undo covers the whole
    // drop.
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Create panel Box2");
    ASSERT_NE(_editor.itemFromElement(made), nullptr);
    EXPECT_EQ(_editor.getSelectedElements(), QSet<ElementBase*>{made});
    EXPECT_EQ(editorStacking(), _slide->getPanels());
    QGraphicsItem* shown = _viewer.panelItem(made);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->pos(), QPointF(300, 201));
}

TEST_F(SlideScenesTest, APanelOfAMissingPlugInHasAnEditorItemAndNoView)
{
    // This plug-in is known to the project just by name and version. It can still hand out a
    // factory, and so a panel, but that panel cannot be enabled.
    PanelPluginElement* missing =
        _engine.project()->createPanelPlugin("Missing", Weft::Core::ComponentVersion("1.0.0"));
    PanelElement* first = addPanel("first", "Box", QPoint(10, 10));
    PanelElement* lost = _slide->createPanel("lost", missing->createFactory("Gauge"));
    lost->setPosition(QPoint(50, 50));
    // The failed call leaves the panel on the slide, between first and last, which is what the
    // orders below depend on.
    EXPECT_THROW(lost->enable(), Poco::IllegalStateException);
    PanelElement* last = addPanel("last", "Label", QPoint(90, 90));
    _editor.showSlide(_slide);
    _viewer.showSlide(_slide);

    EXPECT_NE(_editor.itemFromElement(lost), nullptr);
    EXPECT_EQ(_viewer.panelItem(lost), nullptr);
    EXPECT_EQ(editorStacking(), (QList<PanelElement*>{first, lost, last}));
    EXPECT_EQ(viewerStacking(), (QList<PanelElement*>{first, last}));

    // Restacked across it, and itself, in both scenes.
    _slide->movePanel(last, 0);
    EXPECT_EQ(editorStacking(), (QList<PanelElement*>{last, first, lost}));
    EXPECT_EQ(viewerStacking(), (QList<PanelElement*>{last, first}));
    // Moving the panel that has no view changes the editor's order to lost, last, first, while the
    // viewer's stays as it was.
    _slide->movePanel(lost, 0);
    EXPECT_EQ(editorStacking(), (QList<PanelElement*>{lost, last, first}));
    EXPECT_EQ(viewerStacking(), (QList<PanelElement*>{last, first}));

    // Its moves reach its editor item and no view.
    lost->setPosition(QPoint(70, 80));
    EXPECT_EQ(_editor.itemFromElement(lost)->pos(), QPointF(70, 80));
    EXPECT_EQ(_viewer.panelItem(lost), nullptr);
    // The panel next to it has not been moved by mistake.
    EXPECT_EQ(_viewer.panelItem(first)->pos(), QPointF(10, 10));
}

} // namespace
} // namespace Bench
