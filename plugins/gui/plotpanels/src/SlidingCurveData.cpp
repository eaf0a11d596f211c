/*
 * Keeps a window of samples at most _capacity wide in x. The live points begin at _start: dropping
 * the oldest only advances it, and prepend reuses the place freed. Until samples span the window,
 * an edge point marks its left end.
 */
#include "Plot/SlidingCurveData.h"

#include <algorithm>
#include <cmath>

SlidingCurveData::SlidingCurveData(int capacity)
    : _capacity(static_cast<std::uint32_t>(std::max(capacity, 0)))
{
    _points.reserve(static_cast<int>(_capacity));
}

void SlidingCurveData::setCapacity(int n)
{
    const std::uint32_t capacity = static_cast<std::uint32_t>(std::max(n, 0));
    exclusively(
        [this, capacity]
        {
            const int kept = static_cast<int>(size());
            // With 81 points and a capacity of 50, _start moves on by 31 and the newest 50 stay.
            if (capacity < static_cast<std::uint32_t>(kept))
                _start += kept - static_cast<int>(capacity);
            _points.remove(0, _start);
            _start = 0;
            _capacity = capacity;
        });
}

void SlidingCurveData::takeIn(const QPointF& point)
{
    const double capacity = _capacity;
    if (!std::isnan(point.y()))
        _points.append(point);
    // This drops the former edge point too: at capacity 100, a sample at x = 1 removes the edge at
    // -100, and a new one goes in at -99.
    while (!isEmpty() && point.x() - oldest().x() > capacity)
        removeFirst();
    if (isEmpty())
        _points.append(QPointF(point.x() - capacity, 0.0));
    // The edge point is the first sample, which the curve never draws.
    if (point.x() - oldest().x() < capacity - 1.0)
        prepend(QPointF(point.x() - capacity, oldest().y()));
}

void SlidingCurveData::removeFirst()
{
    ++_start;
    // Waiting until the dropped places outnumber the live points spreads the cost of moving them
    // over many drops.
    if (_start > 64 && _start > _points.size() - _start)
    {
        _points.remove(0, _start);
        _start = 0;
    }
}

void SlidingCurveData::prepend(const QPointF& point)
{
    if (_start > 0)
        _points[--_start] = point;
    else
        _points.prepend(point);
}

QRectF SlidingCurveData::boundingRect() const
{
    if (isEmpty())
        return QRectF();
    double top = oldest().y();
    double bottom = top;
    for (int i = _start + 1; i < _points.size(); ++i)
    {
        top = std::min(top, _points.at(i).y());
        bottom = std::max(bottom, _points.at(i).y());
    }
    return QRectF(oldest().x(), top, _points.last().x() - oldest().x(), bottom - top);
}
