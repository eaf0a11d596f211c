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
            if (capacity < static_cast<std::uint32_t>(_points.size()))
                _points.remove(0, _points.size() - static_cast<int>(capacity));
            _capacity = capacity;
        });
}

void SlidingCurveData::takeIn(const QPointF& point)
{
    const double capacity = _capacity;
    if (!std::isnan(point.y()))
        _points.append(point);
    while (!_points.isEmpty() && point.x() - _points.first().x() > capacity)
        _points.removeFirst();
    if (_points.isEmpty())
        _points.append(QPointF(point.x() - capacity, 0.0));
    // The edge point is the first sample, which the curve never draws.
    if (point.x() - _points.first().x() < capacity - 1.0)
        _points.prepend(QPointF(point.x() - capacity, _points.first().y()));
}
