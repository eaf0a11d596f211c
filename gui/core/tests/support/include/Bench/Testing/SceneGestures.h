// Mouse gestures on a shown graphics view, sent to its viewport as the window
// system delivers them: the button stays held from the press to the release,
// so moves in between drag. Points are scene positions or points of the view
// itself, which may lie outside it. Shift goes down through the view's
// window, so that the application's keyboard state holds it as well.
#pragma once

#include <QEvent>
#include <QPoint>
#include <QPointF>

class QGraphicsView;

namespace Bench
{
namespace Testing
{

class SceneGestures
{
public:
    explicit SceneGestures(QGraphicsView& view) : _view(view) {}

    // In the view's coordinates (not the viewport's).
    QPoint viewPoint(const QPointF& scenePos) const;

    void press(const QPointF& scenePos);
    void move(const QPointF& scenePos) { moveInView(viewPoint(scenePos)); }
    void release(const QPointF& scenePos) { releaseInView(viewPoint(scenePos)); }
    void moveInView(const QPoint& viewPos);
    void releaseInView(const QPoint& viewPos);
    void doubleClick(const QPointF& scenePos);
    // Press, a first step towards the end, the end, release.
    void drag(const QPointF& from, const QPointF& to);

    // Held until told otherwise; released at the latest when the gestures go.
    void setShift(bool down);
    ~SceneGestures();

    SceneGestures(const SceneGestures&) = delete;
    SceneGestures& operator=(const SceneGestures&) = delete;

private:
    void send(QEvent::Type type, const QPoint& viewPos, Qt::MouseButton button,
              Qt::MouseButtons buttons);

    QGraphicsView& _view;
    bool _shift = false;
};

} // namespace Testing
} // namespace Bench
