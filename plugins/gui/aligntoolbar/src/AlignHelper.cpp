/*
 * Computes new positions for graphic items from their scene rectangles and moves them at once.
 * Both operations first unite the rectangles into common bounds, then work out one near edge per
 * item and leave the move to a shared helper, which changes one axis only. Because the bounds are
 * taken before the first move, the items already moved do not affect the target of the rest. The
 * list of items itself is never reordered.
 */
#include "Bench/AlignHelper.h"

#include <QGraphicsItem>
#include <QRectF>

#include <algorithm>

namespace Bench
{

namespace
{

// Moves the item so that the near edge of its bounding rectangle along the
// axis is at that scene coordinate, the other scene coordinate unchanged.
// With a parent item the target is mapped into the parent's coordinates.
void placeEdge(QGraphicsItem* item, Qt::Orientation axis, qreal value)
{
    const bool horizontal = axis == Qt::Horizontal;
    QPointF target = item->scenePos();
    (horizontal ? target.rx() : target.ry()) = value;
    // setPos() expects parent coordinates, so the whole point is mapped, not just the changed
    // coordinate: a rotated parent mixes both axes.
    QPointF pos = item->parentItem() ? item->parentItem()->mapFromScene(target) : target;
    // An item's position is its origin, not the edge of its rectangle. If the rectangle starts at
    // -5 and the edge belongs at 100, the position becomes 105.
    const QRectF bounds = item->boundingRect();
    (horizontal ? pos.rx() : pos.ry()) -= horizontal ? bounds.left() : bounds.top();
    item->setPos(pos);
}

QRectF boundsOf(const QList<QGraphicsItem*>& items)
{
    // Starts as a null rectangle, which Qt ignores when uniting, so the scene origin is not drawn
    // into the bounds.
    QRectF bounds;
    for (const QGraphicsItem* item : items)
        bounds |= item->sceneBoundingRect();
    return bounds;
}

} // namespace

AlignHelper::AlignHelper(const QList<QGraphicsItem*>& items) : _items(items) {}

AlignHelper::~AlignHelper() = default;

void AlignHelper::align(unsigned type)
{
    const QRectF r = boundsOf(_items);
    for (QGraphicsItem* item : _items)
    {
        const QSizeF size = item->sceneBoundingRect().size();
        switch (type)
        {
        case Left:
            placeEdge(item, Qt::Horizontal, r.left());
            break;
        case HorizontalCenter:
            // Half the item's width left of the centre line: with bounds from 0 to 100 and a width
            // of 20 the edge goes to 40.
            placeEdge(item, Qt::Horizontal, r.left() + r.width() * 0.5 - size.width() * 0.5);
            break;
        case Right:
            placeEdge(item, Qt::Horizontal, r.left() + r.width() - size.width());
            break;
        case Top:
            placeEdge(item, Qt::Vertical, r.top());
            break;
        case VerticalCenter:
            placeEdge(item, Qt::Vertical, r.center().y() - size.height() * 0.5);
            break;
        case Bottom:
            placeEdge(item, Qt::Vertical, r.top() + r.height() - size.height());
            break;
        default:
            // Leaves at the first item, before anything has moved.
            return;
        }
    }
}

void AlignHelper::distribute(int direction)
{
    // The check for two items also keeps the division by size() - 1 below from dividing by zero.
    if ((direction != Horizontally && direction != Vertically) || _items.size() < 2)
        return;
    const bool horizontally = direction == Horizontally;
    const QRectF r = boundsOf(_items);
    qreal total = 0;
    for (const QGraphicsItem* item : _items)
    {
        const QRectF bounds = item->sceneBoundingRect();
        total += horizontally ? bounds.width() : bounds.height();
    }
    // Bounds of 100 and widths of 20, 30 and 10 leave 40 for two gaps, 20 each. When the items
    // need more room than the bounds have, the gap is negative and neighbours overlap evenly.
    const qreal gap = ((horizontally ? r.width() : r.height()) - total) / (_items.size() - 1);

    QList<QGraphicsItem*> ordered = _items;
    // Ordered by the items' origins, not their edges. The stable sort keeps items with equal
    // origins in the order they were given.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [horizontally](const QGraphicsItem* a, const QGraphicsItem* b)
                     {
                         return horizontally ? a->scenePos().x() < b->scenePos().x()
                                             : a->scenePos().y() < b->scenePos().y();
                     });
    qreal edge = horizontally ? r.left() : r.top();
    for (QGraphicsItem* item : ordered)
    {
        placeEdge(item, horizontally ? Qt::Horizontal : Qt::Vertical, edge);
        const QRectF bounds = item->sceneBoundingRect();
        // With the numbers above the edges are 0, 40 and 90, so the last item ends at 100, the far
        // side of the bounds.
        edge += (horizontally ? bounds.width() : bounds.height()) + gap;
    }
}

} // namespace Bench
