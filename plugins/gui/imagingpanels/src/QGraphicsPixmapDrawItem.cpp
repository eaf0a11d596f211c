/*
 * Turns mouse events into strokes. A left press sets _last and _drawing, moves and the release do
 * nothing without _drawing, and drawLineTo() carries _last forward so that the segments join.
 */
#include "Bench/QGraphicsPixmapDrawItem.h"

#include "Bench/ImagingDrawPanel.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPen>

namespace Bench
{

namespace
{

// Canvas pixels.
QPoint pixelOf(const QGraphicsSceneMouseEvent* event)
{
    // Item coordinates, free of the item's scale; (10.4, 20.6) rounds to (10, 21).
    return event->pos().toPoint();
}

} // namespace

QGraphicsPixmapDrawItem::QGraphicsPixmapDrawItem(ImagingDrawPanel* panel, QGraphicsItem* parent)
    : QGraphicsPixmapItem(parent), _panel(panel)
{
    setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    setTransformationMode(Qt::FastTransformation);
    setCursor(Qt::CrossCursor);
}

void QGraphicsPixmapDrawItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
    {
        _last = pixelOf(event);
        _drawing = true;
        _panel->addPoint(_last.x(), _last.y());
    }
    else if (event->button() == Qt::RightButton)
    {
        // Ends an open stroke too: moves with the left button still held draw nothing until the
        // next left press.
        _drawing = false;
        _panel->clear();
    }
    // Accepting the press makes this item the mouse grabber, which brings it the moves and the
    // release.
    event->accept();
}

void QGraphicsPixmapDrawItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !_drawing)
        return;
    const QPoint to = pixelOf(event);
    drawLineTo(to);
    _panel->addPoint(to.x(), to.y());
}

void QGraphicsPixmapDrawItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !_drawing)
        return;
    // Draws the last segment but adds no point.
    drawLineTo(pixelOf(event));
    _drawing = false;
}

void QGraphicsPixmapDrawItem::drawLineTo(const QPoint& to)
{
    QPainter painter(&_panel->canvas());
    painter.setPen(QPen(QBrush(Qt::blue), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(_last, to);
    _last = to;
}

} // namespace Bench
