/*
 * Plays mouse and Shift input into a graphics view by sending events straight to its viewport.
 * Positions pass through as view coordinates, which send() turns into viewport and global ones.
 */
#include "Bench/Testing/SceneGestures.h"

#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

namespace Bench
{
namespace Testing
{

QPoint SceneGestures::viewPoint(const QPointF& scenePos) const
{
    return _view.viewport()->mapTo(&_view, _view.mapFromScene(scenePos));
}

// "buttons" is the state after the event, as Qt reports it: a press includes its own button, a
// release no longer does.
void SceneGestures::send(QEvent::Type type, const QPoint& viewPos, Qt::MouseButton button,
                         Qt::MouseButtons buttons)
{
    QWidget* viewport = _view.viewport();
    const QPoint local = viewPos - viewport->pos();
    QMouseEvent event(type, local, _view.mapToGlobal(viewPos), button, buttons,
                      QGuiApplication::keyboardModifiers());
    QApplication::sendEvent(viewport, &event);
}

void SceneGestures::press(const QPointF& scenePos)
{
    send(QEvent::MouseButtonPress, viewPoint(scenePos), Qt::LeftButton, Qt::LeftButton);
}

void SceneGestures::moveInView(const QPoint& viewPos)
{
    send(QEvent::MouseMove, viewPos, Qt::NoButton, Qt::LeftButton);
}

void SceneGestures::releaseInView(const QPoint& viewPos)
{
    send(QEvent::MouseButtonRelease, viewPos, Qt::LeftButton, Qt::NoButton);
}

void SceneGestures::doubleClick(const QPointF& scenePos)
{
    const QPoint at = viewPoint(scenePos);
    send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

// The first move covers a quarter of the way, so dragging from (0,0) to (40,20) passes (10,5)
// before the end point.
void SceneGestures::drag(const QPointF& from, const QPointF& to)
{
    press(from);
    move(from + (to - from) / 4);
    move(to);
    release(to);
}

// Repeating the current state sends nothing, which lets the destructor release Shift only if it is
// still held. Mouse events sent later read the modifier from the application.
void SceneGestures::setShift(bool down)
{
    if (down == _shift)
        return;
    _shift = down;
    if (down)
        QTest::keyPress(_view.window()->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    else
        QTest::keyRelease(_view.window()->windowHandle(), Qt::Key_Shift, Qt::NoModifier);
}

SceneGestures::~SceneGestures()
{
    setShift(false);
}

} // namespace Testing
} // namespace Bench
