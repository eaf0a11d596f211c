// The camera of a graphics view, and the guard that takes a scene from its
// views while it is rebuilt.
#include "Bench/GraphicViewCamera.h"
#include "Bench/ScopedViewDisabler.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Checks that a view's zoom and scroll position can be copied to another view, and that they
// survive the scene being taken away and given back. The fixture aims two views of one scene
// differently; each test reads the aims through aimOf, lets a camera or a disabler act, and
// compares. The disabler's work ends with its inner block, so the checks on what it gives back
// stand after that block.
struct Aim
{
    QTransform transform;
    int horizontal;
    int vertical;
};

Aim aimOf(const QGraphicsView& view)
{
    return {view.transform(), view.horizontalScrollBar()->value(),
            view.verticalScrollBar()->value()};
}

// The transform goes first: it sets the scroll bars' ranges, and a value set before it could be
// clamped to the old range or moved by the new transform.
void aim(QGraphicsView& view, const QTransform& transform, int horizontal, int vertical)
{
    view.setTransform(transform);
    view.horizontalScrollBar()->setValue(horizontal);
    view.verticalScrollBar()->setValue(vertical);
}

class ViewCameraTest : public ::testing::Test
{
protected:
    ViewCameraTest()
    {
        // A fixed rectangle keeps the scroll ranges independent of the items, so emptying the
        // scene later doesn't shift them. At scale 2 it spans 8000 x 6000 pixels, which leaves
        // 1234 and 777 within range.
        scene.setSceneRect(0, 0, 4000, 3000);
        for (QGraphicsView* view : {&first, &second})
        {
            view->resize(300, 200);
            view->setScene(&scene);
            view->show();
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&second));
        aim(first, QTransform::fromScale(2, 2), 1234, 777);
        aim(second, QTransform().rotate(30).scale(0.75, 0.75), 500, 250);
    }

    // Declared before the views, so it is destroyed after them.
    QGraphicsScene scene;
    QGraphicsView first;
    QGraphicsView second;
};

TEST_F(ViewCameraTest, ApplyReplacesTheTransformRatherThanCombiningIt)
{
    const Aim stored = aimOf(first);
    const GraphicViewCamera camera(&first);

    // Combining the two transforms would give a rotated scale of 2 * 0.75 = 1.5, not the plain 2
    // expected below.
    camera.applyTo(&second);

    EXPECT_EQ(second.transform(), stored.transform);
    EXPECT_EQ(second.horizontalScrollBar()->value(), stored.horizontal);
    EXPECT_EQ(second.verticalScrollBar()->value(), stored.vertical);
}

TEST_F(ViewCameraTest, KeptCamerasBringZoomAndScrollBackExactly)
{
    const Aim before[] = {aimOf(first), aimOf(second)};
    {
        ScopedViewDisabler disabler(&scene, true);
        EXPECT_EQ(first.scene(), nullptr);
        EXPECT_EQ(second.scene(), nullptr);
        scene.clear();
        scene.addRect(0, 0, 100, 100);
    }
    int i = 0;
    for (QGraphicsView* view : {&first, &second})
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->scene(), &scene);
        EXPECT_EQ(view->transform(), before[i].transform);
        EXPECT_EQ(view->horizontalScrollBar()->value(), before[i].horizontal);
        EXPECT_EQ(view->verticalScrollBar()->value(), before[i].vertical);
        ++i;
    }
}

TEST_F(ViewCameraTest, WithoutCamerasTheViewsGetTheSceneBackWithTheirOwnTransform)
{
    const QTransform zoom = first.transform();
    {
        ScopedViewDisabler disabler(&scene, false);
        EXPECT_EQ(first.scene(), nullptr);
        // The zoom changed meanwhile stays: nothing is put back.
        first.setTransform(QTransform::fromScale(3, 3));
    }
    EXPECT_EQ(first.scene(), &scene);
    EXPECT_EQ(second.scene(), &scene);
    EXPECT_EQ(first.transform(), QTransform::fromScale(3, 3));
    // Scale 2 against 3: a zoom put back by the disabler would show.
    EXPECT_NE(first.transform(), zoom);
}

} // namespace
} // namespace Bench
