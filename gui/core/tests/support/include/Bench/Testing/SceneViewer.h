// A shown QGraphicsView on a scene, driven with real mouse events in scene
// coordinates: clicks, drags that pass through intermediate points, and
// pointer moves without a button (hover).
#pragma once

#include <QEvent>
#include <QGraphicsView>
#include <QPointF>

#include <initializer_list>

namespace Bench
{
namespace Testing
{

class SceneViewer
{
public:
    // scale zooms the view, so that whole view pixels give fractional scene moves.
    explicit SceneViewer(QGraphicsScene& scene, double scale = 1.0);

    QGraphicsView& view() { return _view; }
    QPoint toView(const QPointF& scenePoint) const;

    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
    void moveTo(const QPointF& at);
    void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton);
    // Press at the first point, move through the others, release at the last.
    void drag(std::initializer_list<QPointF> points);
    // A move with no button held.
    void hover(const QPointF& at) { moveTo(at); }

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button);

    QGraphicsView _view;
    Qt::MouseButtons _buttons = Qt::NoButton;
};

} // namespace Testing
} // namespace Bench
