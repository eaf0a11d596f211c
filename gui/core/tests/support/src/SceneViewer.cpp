/*
 * Shows a scene in a real window of fixed size and sends mouse events to its viewport at scene
 * positions. The held buttons are remembered between calls, so moves after a press count as
 * dragging.
 */
#include "Bench/Testing/SceneViewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace Bench
{
namespace Testing
{

SceneViewer::SceneViewer(QGraphicsScene& scene, double scale) : _view(&scene)
{
    // Without anchors or scroll bars, the view does not shift its content by itself when it is
    // scaled or resized.
    _view.setTransformationAnchor(QGraphicsView::NoAnchor);
    _view.setResizeAnchor(QGraphicsView::NoAnchor);
    _view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _view.resize(800, 600);
    _view.scale(scale, scale);
    _view.show();
    QTest::qWaitForWindowExposed(&_view);
}

QPoint SceneViewer::toView(const QPointF& scenePoint) const
{
    return _view.mapFromScene(scenePoint);
}

void SceneViewer::send(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
{
    QWidget* viewport = _view.viewport();
    const QPoint local = toView(at);
    QMouseEvent event(type, local, viewport->mapToGlobal(local), button, _buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

void SceneViewer::press(const QPointF& at, Qt::MouseButton button)
{
    _buttons |= button;
    send(QEvent::MouseButtonPress, at, button);
}

void SceneViewer::moveTo(const QPointF& at)
{
    send(QEvent::MouseMove, at, Qt::NoButton);
}

void SceneViewer::release(const QPointF& at, Qt::MouseButton button)
{
    // Cleared before sending, since a release event must not list its own button as held; press()
    // adds it first for the same reason.
    _buttons &= ~button;
    send(QEvent::MouseButtonRelease, at, button);
}

void SceneViewer::click(const QPointF& at, Qt::MouseButton button)
{
    press(at, button);
    release(at, button);
}

// Needs at least one point; a single one gives a press and a release there.
void SceneViewer::drag(std::initializer_list<QPointF> points)
{
    const QPointF* first = points.begin();
    press(*first);
    for (const QPointF& point : points)
        if (&point != first)
            moveTo(point);
    release(*(points.end() - 1));
}

} // namespace Testing
} // namespace Bench
