/*
 * Stores samples in a growing ring and draws them as a polyline, thinned out when many samples
 * share a pixel column. An append changes only the ring's head and count and the x of the oldest
 * point; every other x follows from its index. It also marks the cached bounds stale, and
 * boundingRect rescans the samples when next asked.
 */
#include "Curves/CurveItem.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

CurveItem::CurveItem(const QString& name, QGraphicsItem* parent)
    : QGraphicsItem(parent), _name(name)
{
}

CurveItem::~CurveItem() = default;

QPointF CurveItem::pointAt(int i) const
{
    return QPointF(static_cast<double>(_firstX + i), storedY(i));
}

QPolygonF CurveItem::points() const
{
    QPolygonF polygon;
    polygon.reserve(_count);
    for (int i = 0; i < _count; ++i)
        polygon.append(pointAt(i));
    return polygon;
}

void CurveItem::grow()
{
    // Unroll the ring into a larger one.
    std::vector<double> grown(std::max<std::size_t>(16, _ys.size() * 2));
    // storedY still needs the old _ys, _room and _head, so the copy comes before the swap.
    for (int i = 0; i < _count; ++i)
        grown[i] = storedY(i);
    _ys.swap(grown);
    _room = static_cast<int>(_ys.size());
    _head = 0;
}

void CurveItem::append(double value)
{
    // Also schedules the repaint of the old and the new area; an item on its
    // own has nothing to tell.
    if (_placed)
        prepareGeometryChange();
    // Scrolling left by one and dropping the oldest point leave the x of the
    // (new) oldest point where it was.
    long long shift = _count >= _capacity - _offset ? -1 : 0;
    // With capacity 100 and offset 30, 70 points fill x 30 to 99. Each further sample then moves
    // the curve left by one without dropping any, until 100 points fill 0 to 99. From there the
    // oldest is dropped and _firstX stays 0.
    if (_count >= _capacity && _count > 0)
    {
        if (++_head == _room)
            _head = 0;
        --_count;
        ++shift;
    }
    if (_count == 0)
        _firstX = _offset;
    else
        _firstX += shift;
    // Checked after the drop, so a full curve reuses the freed slot instead of growing the ring.
    if (_count == _room)
        grow();
    int slot = _head + _count;
    if (slot >= _room)
        slot -= _room;
    _ys[slot] = -value;
    ++_count;
    _empty = false;
    _boundsValid = false;
}

QVariant CurveItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemSceneHasChanged || change == ItemParentHasChanged)
        _placed = scene() || parentItem();
    return QGraphicsItem::itemChange(change, value);
}

void CurveItem::repeatLast()
{
    // Stored values are negated and append negates again, so the sign is turned back first.
    if (_count > 0)
        append(-storedY(_count - 1));
}

void CurveItem::clear()
{
    prepareGeometryChange();
    _empty = true;
    // The ring keeps its memory, and the next append puts its first point at _offset again.
    _count = 0;
    _head = 0;
    _boundsValid = false;
    update();
}

void CurveItem::setCapacity(int capacity)
{
    if (capacity == _capacity)
        return;
    prepareGeometryChange();
    _capacity = capacity;
    // If the points still fit they stay where they are, and a larger capacity lets new samples
    // continue to their right.
    if (capacity - _offset < _count)
    {
        _empty = true;
        _count = 0;
        _head = 0;
        _boundsValid = false;
        update();
    }
}

void CurveItem::setOffset(int offset)
{
    // Besides placing the first point, this decides in append when scrolling starts.
    _offset = offset;
}

void CurveItem::setClipRect(const QRectF& rect)
{
    if (qFuzzyCompare(rect.x(), _clipRect.x()) && qFuzzyCompare(rect.y(), _clipRect.y()) &&
        qFuzzyCompare(rect.width(), _clipRect.width()) &&
        qFuzzyCompare(rect.height(), _clipRect.height()) && rect.isNull() == _clipRect.isNull())
        return;
    _clipRect = rect;
    update();
}

void CurveItem::setColor(const QColor& color)
{
    if (color == _color)
        return;
    _color = color;
    update();
}

QRectF CurveItem::boundingRect() const
{
    // Several appends between two repaints cost one scan. The flag is separate because a single
    // sample also gives a null rectangle.
    if (!_boundsValid)
    {
        _bounds = QRectF();
        if (_count > 0)
        {
            double top = storedY(0);
            double bottom = top;
            for (int i = 1; i < _count; ++i)
            {
                const double y = storedY(i);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            const double left = static_cast<double>(_firstX);
            _bounds = QRectF(QPointF(left, top), QPointF(left + _count - 1, bottom));
        }
        _boundsValid = true;
    }
    QRectF rect = _bounds;
    // Horizontally the full capacity is reported, so scrolling never changes the width. Samples 2,
    // 5, 3 with capacity 100 give x 0 to 100 and y -5 to -2.
    if (!_empty)
    {
        rect.setLeft(0);
        rect.setWidth(_capacity);
    }
    return rect;
}

// Reads only scale and translation, so paint must not pass a rotated transform. Device y values 5,
// 7, 2, 9, 4 in one column leave 5, 2, 9, 4.
QPolygonF CurveItem::decimated(const QTransform& toDevice) const
{
    QPolygonF out;
    const double sx = toDevice.m11();
    const double dx = toDevice.dx();
    const double sy = toDevice.m22();
    const double dy = toDevice.dy();
    long long column = 0;
    QPointF first;
    QPointF low;
    QPointF high;
    QPointF last;
    bool open = false;
    auto add = [&](const QPointF& p)
    {
        if (out.isEmpty() || out.last() != p)
            out.append(p);
    };
    auto close = [&]()
    {
        add(first);
        // The extremes in the order they came, so that the line keeps its shape.
        add(low.x() <= high.x() ? low : high);
        add(low.x() <= high.x() ? high : low);
        add(last);
    };
    for (int i = 0; i < _count; ++i)
    {
        const QPointF p(static_cast<double>(_firstX + i) * sx + dx, storedY(i) * sy + dy);
        // floor keeps -0.5 in column -1; a plain cast would merge it into column 0.
        const long long c = static_cast<long long>(std::floor(p.x()));
        if (!open || c != column)
        {
            if (open)
                close();
            column = c;
            first = low = high = last = p;
            open = true;
            continue;
        }
        if (p.y() < low.y())
            low = p;
        if (p.y() > high.y())
            high = p;
        last = p;
    }
    // No later point closes the last column.
    if (open)
        close();
    return out;
}

void CurveItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (_count < 2)
        return;
    QPen pen(_color, 1);
    pen.setCosmetic(true);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // Set before resetTransform below, as the rectangle is in item coordinates.
    if (_clipRect.width() > 0 && _clipRect.height() > 0)
        painter->setClipRect(_clipRect, Qt::IntersectClip);
    const QTransform toDevice = painter->worldTransform();
    // Many points per device column: only the ones that shape the line.
    const double span = std::abs(toDevice.m11()) * (_count - 1);
    // Thinning leaves up to four points per column, so it pays only above that. Over about 200
    // pixels the limit is some 800 points: 500 are drawn directly, 1000 are thinned.
    if (!toDevice.isScaling() || toDevice.isRotating() || _count <= 4 * (span + 1))
    {
        painter->drawPolyline(points());
        return;
    }
    const QPolygonF device = decimated(toDevice);
    painter->save();
    painter->resetTransform();
    // Qt's raster engine strokes an unclipped polyline of thousands of
    // points about ten times slower than a clipped one.
    if (!painter->hasClipping() && painter->device())
        painter->setClipRect(QRect(0, 0, painter->device()->width(), painter->device()->height()));
    painter->drawPolyline(device);
    painter->restore();
}
