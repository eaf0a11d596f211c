// The central view: zoom limits, fitting, resizing, wheel and keys, drawing
// once per batch of element changes, and the scroll step of a pinch.
#include "Bench/Testing/TestProject.h"

#include "Bench/CentralView.h"
#include "Bench/Project.h"
#include "Bench/UndoEngine.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QLineF>
#include <QScrollBar>
#include <QTest>
#include <QUndoStack>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::TestProject;

// Counts the paint events of the object it is installed on. Returning false lets the event go on
// to that object, so the view still paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Takes the wheel events that reach it.
class WheelItem : public QGraphicsRectItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;

protected:
    // Accepting tells the view that the item used the wheel, so the view must not zoom; the base
    // class would leave the event ignored.
    void wheelEvent(QGraphicsSceneWheelEvent* event) override { event->accept(); }
};

// A view of scene inside a window, as in the application: the layout sizes
// the view as the window shows and resizes.
struct ViewInWindow
{
    // Adding the view to the layout makes it a child of the window, which then deletes it. The
    // scene stays the caller's and has to be declared before this object, so that it outlives the
    // view.
    explicit ViewInWindow(QGraphicsScene& scene) : view(*new CentralView)
    {
        (new QVBoxLayout(&window))->addWidget(&view);
        view.setScene(&scene);
    }

    QWidget window;
    CentralView& view; // owned by window
};

class CentralViewTest : public ::testing::Test
{
protected:
    CentralViewTest()
    {
        _view.resize(800, 600);
        _view.setScene(&_scene);
        _view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_view));
    }

    void key(QEvent::Type type, Qt::Key pressed, Qt::KeyboardModifiers modifiers)
    {
        QKeyEvent event(type, pressed, modifiers);
        QCoreApplication::sendEvent(&_view, &event);
    }

    void setScale(double scale) { _view.setTransform(QTransform::fromScale(scale, scale)); }

    // Sent to the viewport, which gets the wheel events of a scroll area; position is in its
    // coordinates. A delta of 120 is one notch of a usual wheel.
    void wheelAt(const QPoint& position, int delta)
    {
        QWheelEvent wheel(position, _view.viewport()->mapToGlobal(position), QPoint(),
                          QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(_view.viewport(), &wheel);
    }

    TestProject _project{"CentralViewTest"};
    QGraphicsScene _scene;
    CentralView _view;
};

TEST_F(CentralViewTest, ZoomStepsStayWithinTheLimits)
{
    struct Case
    {
        const char* name;
        double itemSide;
        bool scrollBars;
        double start;
        bool in;
        double expected;
    };
    // A step multiplies or divides by 1.25: 1.0 goes to 0.8, while 2.5 would reach 3.125 and stops
    // at 3.0. A step out is refused when the content would show too small: a side of 300 shows as
    // 240 at 0.8, which is accepted, and as 192 at 0.64, which is not. A resulting scale of 1 or
    // more, or visible scroll bars, lifts that refusal.
    const Case cases[] = {
        {"lands on the largest scale", 300, false, 2.5, true, 3.0},
        {"stays at the largest scale", 300, false, 3.0, true, 3.0},
        {"shows the content still large enough", 300, false, 1.0, false, 0.8},
        {"refused: the content would show too small", 300, false, 0.8, false, 0.8},
        {"made: the scale stays at 1 or more", 100, false, 1.5, false, 1.2},
        {"made: scroll bars show", 300, true, 0.8, false, 0.64},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _scene.clear();
        _scene.addRect(0, 0, c.itemSide, c.itemSide);
        // The bars are forced on or off, so a case does not depend on whether the content happens
        // to need them.
        const Qt::ScrollBarPolicy policy =
            c.scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        _view.setHorizontalScrollBarPolicy(policy);
        _view.setVerticalScrollBarPolicy(policy);
        setScale(c.start);
        if (c.in)
            _view.zoomIn();
        else
            _view.zoomOut();
        EXPECT_DOUBLE_EQ(_view.currentScale(), c.expected);
        if (c.in)
        {
            _view.zoomIn();
            EXPECT_DOUBLE_EQ(_view.currentScale(), 3.0);
        }
    }
}

TEST_F(CentralViewTest, FittingShowsAnEmptyFlowAtScaleOneAndNeverMagnifiesPastTheLimit)
{
    _scene.setSceneRect(0, 0, 10000, 10000);
    _view.fitInSceneContent();
    EXPECT_DOUBLE_EQ(_view.currentScale(), 1.0);
    const QPointF centre = _view.mapToScene(_view.viewport()->rect().center());
    EXPECT_NEAR(centre.x(), 5000, 2);
    EXPECT_NEAR(centre.y(), 5000, 2);

    // Fitting 20 by 10 into a view of about 800 by 600 would need a scale near 40; the limit of 3
    // holds it back.
    _scene.addRect(4990, 4990, 20, 10);
    _view.fitInSceneContent();
    EXPECT_NEAR(_view.currentScale(), 3.0, 1e-9);

    // Out of edit mode the automatic fit takes in the scene rectangle, not just the small item:
    // 600 / 10000 is 0.06, below the 0.1 checked.
    _view.setEditMode(false);
    _view.autoFitInView();
    EXPECT_LT(_view.currentScale(), 0.1);
}

// Fitted content keeps a margin on every side, and fills the view along the
// side that limits the scale; an item's children (a block's pins) count.
TEST_F(CentralViewTest, FittedContentKeepsAMarginOnEverySide)
{
    struct Case
    {
        const char* name;
        QRectF body;
        QRectF child; // relative to the body, empty for none
        Qt::Orientation filled;
    };
    const Case cases[] = {
        {"wide", {4000, 5000, 1600, 100}, {}, Qt::Horizontal},
        {"tall", {5000, 4000, 100, 1600}, {}, Qt::Vertical},
        {"a pin beyond the right edge",
         {4000, 5000, 1500, 200},
         {1500, 95, 10, 10},
         Qt::Horizontal},
        {"a pin beyond the bottom edge", {5000, 4000, 200, 1200}, {95, 1200, 10, 10}, Qt::Vertical},
    };
    // As in a flow: room to scroll around the content.
    _scene.setSceneRect(0, 0, 10000, 10000);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _scene.clear();
        QGraphicsRectItem* body = _scene.addRect(c.body);
        // The body's rectangle starts at its scene place while its position stays (0, 0), so the
        // child has to be moved by the same corner: (1500, 95) becomes (5500, 5095), which widens
        // the content from 1500 to 1510.
        if (!c.child.isEmpty())
            new QGraphicsRectItem(c.child.translated(c.body.topLeft()), body);
        _view.fitInSceneContent();

        const QRect shown = _view.mapFromScene(_scene.itemsBoundingRect()).boundingRect();
        const QRect viewport = _view.viewport()->rect();
        const int margin = int(CentralView::FitMargin);
        EXPECT_GE(shown.left() - viewport.left(), margin - 1);
        EXPECT_GE(shown.top() - viewport.top(), margin - 1);
        EXPECT_GE(viewport.right() - shown.right(), margin - 1);
        EXPECT_GE(viewport.bottom() - shown.bottom(), margin - 1);
        // Along the limiting side the free space may be no more than both margins and a few
        // pixels, which shows that the content was not fitted too small.
        if (c.filled == Qt::Horizontal)
            EXPECT_LE(viewport.width() - shown.width(), 2 * margin + 6);
        else
            EXPECT_LE(viewport.height() - shown.height(), 2 * margin + 6);
    }
}

// A project opened before the window shows is fitted to the size the view
// gets, until the user zooms.
TEST_F(CentralViewTest, AFitWhileHiddenIsMadeAgainAtTheRealSize)
{
    QGraphicsScene scene(0, 0, 10000, 10000);
    scene.addRect(4000, 5000, 1000, 200);
    ViewInWindow placed(scene);
    QWidget& window = placed.window;
    CentralView& view = placed.view;
    // The layout has not sized the view yet, so this fit has to be repeated once the window is
    // shown.
    view.autoFitInView();

    window.resize(1000, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect shown = view.mapFromScene(scene.itemsBoundingRect()).boundingRect();
    EXPECT_TRUE(view.viewport()->rect().contains(shown));
    EXPECT_LE(view.viewport()->width() - shown.width(), 2 * int(CentralView::FitMargin) + 6)
        << "fitted to the real width";

    // A zoom by the user ends the automatic fitting, so the resize after it must leave the scale
    // alone.
    view.zoomIn();
    const double zoomed = view.currentScale();
    window.resize(800, 600);
    EXPECT_DOUBLE_EQ(view.currentScale(), zoomed) << "the user's zoom stays";
}

// A bar showing above the view, the pointer resting on it: the view keeps
// what it showed in its middle. The view does not track the mouse, so the
// scene point under the pointer it would anchor on is one it never saw.
TEST_F(CentralViewTest, AResizeKeepsTheMiddleOfTheViewWhereverThePointerIs)
{
    QGraphicsScene scene(0, 0, 10000, 10000);
    scene.addRect(4795, 4945, 325, 236);
    ViewInWindow placed(scene);
    QWidget& window = placed.window;
    CentralView& view = placed.view;
    window.resize(480, 720);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (bool underPointer : {false, true})
    {
        SCOPED_TRACE(underPointer ? "under the pointer" : "the pointer elsewhere");
        view.autoFitInView();
        const QPointF middle = view.mapToScene(view.viewport()->rect().center());
        // Stands in for a pointer over the view, whose real place a test cannot rely on.
        view.setAttribute(Qt::WA_UnderMouse, underPointer);
        // Both passes shrink the height by 33, from 720 to 687 and then to 654, as a bar appearing
        // above would.
        window.resize(480, window.height() - 33);
        QCoreApplication::processEvents();
        const QPointF after = view.mapToScene(view.viewport()->rect().center());
        EXPECT_LT(QLineF(middle, after).length(), 20.0 / view.currentScale());
        const QRect shown = view.mapFromScene(scene.itemsBoundingRect()).boundingRect();
        EXPECT_TRUE(view.viewport()->rect().contains(shown));
    }
}

TEST_F(CentralViewTest, WheelZoomsOnlyOverTheBackgroundOfAZoomableView)
{
    _scene.setSceneRect(0, 0, 1000, 1000);
    auto* item = new WheelItem(0, 0, 100, 100);
    _scene.addItem(item);
    _view.setTransform(QTransform());
    // At scale 1 the scroll range stops the view at the corner, so it shows about 800 by 600 from
    // (0, 0): both the item and the point (500, 500) are in sight.
    _view.centerOn(item);

    wheelAt(_view.mapFromScene(50, 50), 120);
    EXPECT_DOUBLE_EQ(_view.currentScale(), 1.0);

    wheelAt(_view.mapFromScene(500, 500), 120);
    EXPECT_DOUBLE_EQ(_view.currentScale(), 1.25);

    _view.setZoomable(false);
    EXPECT_EQ(_view.dragMode(), QGraphicsView::NoDrag);
    wheelAt(_view.mapFromScene(500, 500), 120);
    _view.zoomIn();
    _view.zoomOut();
    EXPECT_DOUBLE_EQ(_view.currentScale(), 1.25);
}

TEST_F(CentralViewTest, ControlTurnsTheHandDragIntoARubberBand)
{
    EXPECT_EQ(_view.dragMode(), QGraphicsView::ScrollHandDrag);
    // As the platform sends it: QKeyEvent adds Control to the press of Control.
    key(QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier);
    EXPECT_EQ(_view.dragMode(), QGraphicsView::RubberBandDrag);
    key(QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier);
    EXPECT_EQ(_view.dragMode(), QGraphicsView::RubberBandDrag);
    // The event still carries Control, as held just before the release; QKeyEvent::modifiers()
    // takes it out when the key released is Control itself.
    key(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(_view.dragMode(), QGraphicsView::ScrollHandDrag);

    _view.setZoomable(false);
    key(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(_view.dragMode(), QGraphicsView::NoDrag);
}

TEST_F(CentralViewTest, ABatchedMacroRepaintsOnceAtItsEnd)
{
    QUndoStack stack;
    UndoEngine undo(_project.get(), stack);
    _scene.setSceneRect(0, 0, 1000, 1000); // only the item changes, not the scene rect
    QGraphicsRectItem* item = _scene.addRect(0, 0, 50, 50);
    // Paints still due from the setup are done before the counter is installed, or they would
    // count.
    QCoreApplication::processEvents();
    PaintCounter counter;
    _view.viewport()->installEventFilter(&counter);
    {
        UndoEngine::ScopedMacro macro("Move", true);
        for (int i = 1; i <= 5; ++i)
        {
            // Without the batch, the moves handled here would paint before the macro ends.
            item->setPos(10 * i, 0);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(counter.paints, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 1);
}

TEST(PinchScrollTest, KeepsTheScenePointUnderTheFingers)
{
    struct Case
    {
        QPointF scroll;
        QPointF centre;
        QPointF translation;
        double scale;
        double factor;
    };
    const Case cases[] = {
        {{0, 0}, {100, 80}, {0, 0}, 1.0, 2.0},
        {{350, 120}, {400, 300}, {0, 0}, 1.5, 0.5},
        {{20, 40}, {10, 10}, {-30, 12}, 0.75, 1.3},
    };
    for (const Case& c : cases)
    {
        const PinchStep step{c.scroll, c.centre, c.translation, c.scale, c.factor};
        // A scene point shows at point * scale + translation - scroll, and this is that relation
        // solved for the point before the step. In the first case the point is (100, 80); doubled
        // it lies at (200, 160), and a scroll of (100, 80) puts it back under the fingers.
        const QPointF scenePoint = (c.scroll + c.centre - c.translation) / c.scale;
        // In the second case the point is (500, 280), which the new scale of 0.75 puts at (375,
        // 210), so the scroll has to be (-25, -90): negative values are returned as they are.
        const QPointF scroll = pinchScroll(step);
        const QPointF underFingers = scenePoint * c.scale * c.factor + c.translation - scroll;
        EXPECT_NEAR(underFingers.x(), c.centre.x(), 1e-9);
        EXPECT_NEAR(underFingers.y(), c.centre.y(), 1e-9);
    }
}

} // namespace
} // namespace Bench
