/*
 * Collects samples with increasing x and grows their bounds point by point; dropping old samples
 * rebuilds both.
 */
#include "Plot/RealTimeCurveData.h"

#include <utility>

namespace
{

// Negative sizes mean no point yet. A single point has size 0 by 0, so zero could not mark that.
const QRectF NoBounds(1.0, 1.0, -2.0, -2.0);

} // namespace

RealTimeCurveData::RealTimeCurveData() : _bounds(NoBounds)
{
    _points.reserve(1000);
}

void RealTimeCurveData::dropBefore(double x)
{
    exclusively(
        [this, x]
        {
            // Reset so that takeIn grows the bounds from the kept points alone.
            _bounds = NoBounds;
            QVector<QPointF> previous = std::move(_points);
            _points = QVector<QPointF>();
            _points.reserve(previous.size());
            int start = 0;
            for (int i = previous.size() - 1; i >= 0; --i)
            {
                // The newest point left of x is kept too: for 97, 98, 99, 100 and x = 100, start
                // becomes 2, the point at 99. With none to the left, start stays 0 and everything
                // is kept.
                if (previous.at(i).x() < x)
                {
                    start = i;
                    break;
                }
            }
            for (int i = start; i < previous.size(); ++i)
                takeIn(previous.at(i));
        });
}

void RealTimeCurveData::takeIn(const QPointF& point)
{
    _points.append(point);
    if (_bounds.width() < 0.0 || _bounds.height() < 0.0)
    {
        _bounds = QRectF(point.x(), point.y(), 0.0, 0.0);
        return;
    }
    // Samples come in increasing x; y spans the smallest and largest seen.
    _bounds.setRight(point.x());
    if (point.y() < _bounds.top())
        _bounds.setTop(point.y());
    if (point.y() > _bounds.bottom())
        _bounds.setBottom(point.y());
}

void RealTimeCurveData::removeAll()
{
    _points.clear();
    // The bounds cover the points, so they go with them.
    _bounds = NoBounds;
}
