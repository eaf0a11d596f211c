/*
 * Works as one drag handle on an edge or corner of a resizable item. A press stores the starting
 * size and position, each move derives a new size from the whole drag since that press, and the
 * release ends it. The position bits decide the cursor, the handle's place and which axes it
 * changes. Since its place depends on the item's size, reposition() has to follow each size
 * change.
 */
#include "Bench/ResizerGraphicItem.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>

namespace Bench
{

namespace
{

Qt::CursorShape cursorFor(int position)
{
    switch (position)
    {
    case ResizerGraphicItem::Top:
    case ResizerGraphicItem::Bottom:
        return Qt::SizeVerCursor;
    case ResizerGraphicItem::Left:
    case ResizerGraphicItem::Right:
        return Qt::SizeHorCursor;
    case ResizerGraphicItem::TopLeft:
    case ResizerGraphicItem::BottomRight:
        return Qt::SizeFDiagCursor;
    case ResizerGraphicItem::TopRight:
    case ResizerGraphicItem::BottomLeft:
        return Qt::SizeBDiagCursor;
    default:
        return Qt::ArrowCursor;
    }
}

} // namespace

ResizerGraphicItem::ResizerGraphicItem(int position, QGraphicsItem* parent)
    : QGraphicsItem(parent), _position(position)
{
    setCursor(cursorFor(position));
    setFlag(ItemHasNoContents);
}

// Corners carry two bits, so TopLeft gives (-1, -1) while Right gives (1, 0). Multiplying a drag
// by these signs turns an outward pull into growth on either side.
QPoint ResizerGraphicItem::direction() const
{
    const int x = (_position & Left) ? -1 : (_position & Right) ? 1 : 0;
    const int y = (_position & Top) ? -1 : (_position & Bottom) ? 1 : 0;
    return QPoint(x, y);
}

void ResizerGraphicItem::reposition()
{
    const QSizeF size = currentSize();
    QPointF at(size.width() / 2, size.height() / 2);
    if (_position & Left)
        at.setX(0);
    if (_position & Right)
        at.setX(size.width());
    if (_position & Top)
        at.setY(0);
    if (_position & Bottom)
        at.setY(size.height());
    setPos(at);
    // fits() measures the handle where it now stands, so this must come after setPos().
    setFlag(ItemHasNoContents, !fits());
}

// An edge handle 10 wide inside the item needs a width above 32 (3 * 10 + 2). BottomRight passes
// at any size, so an item shrunk to nothing still shows one handle.
bool ResizerGraphicItem::fits() const
{
    const QSizeF size = currentSize();
    const double w = size.width();
    const double h = size.height();
    // Measured where the handle sits, against the item's own area.
    const QRectF bounds = mapRectToParent(boundingRect());
    const double cw = bounds.intersected(QRectF(0, -100, w, h + 200)).width();
    const double ch = bounds.intersected(QRectF(-100, 0, w + 200, h)).height();
    switch (_position)
    {
    case Top:
    case Bottom:
        return 3 * cw + 2 < w;
    case Left:
    case Right:
        return 3 * ch + 2 < h;
    case BottomRight:
        return true;
    default:
        return 2 * cw < w && 2 * ch < h;
    }
}

void ResizerGraphicItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        event->accept();
        return;
    }
    _bPressed = true;
    _startSize = currentSize();
    _startPos = currentPosition();
    event->accept();
}

void ResizerGraphicItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_bPressed)
    {
        event->ignore();
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // Scene coordinates stay steady while the handle itself moves with the resized item.
    const QPointF d = event->scenePos() - event->buttonDownScenePos(Qt::LeftButton);
    const QPoint dir = direction();
    const QSizeF requested =
        QSizeF(dir.x() * d.x() + _startSize.width(), dir.y() * d.y() + _startSize.height())
            .expandedTo(QSizeF(0, 0));
    applySize(requested);
    // The item may have kept a minimum: move only by what really changed.
    const QSizeF actual = currentSize();
    // Keeps the opposite edge still. With a Left handle, a start width of 100 and a drag of +90,
    // the request is 10; if the item holds at 30, x moves by 70 and not by 90.
    QPointF position = _startPos;
    if (_position & Left)
        position.rx() += _startSize.width() - actual.width();
    if (_position & Top)
        position.ry() += _startSize.height() - actual.height();
    applyPosition(position);
    reposition();
    event->accept();
}

void ResizerGraphicItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!_bPressed)
    {
        event->ignore();
        QGraphicsItem::mouseReleaseEvent(event);
        return;
    }
    _bPressed = false;
    reposition();
    event->accept();
    endResize();
}

void ResizerGraphicItem::endResize() {}

} // namespace Bench
