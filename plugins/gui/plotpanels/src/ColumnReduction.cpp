/*
 * Reduces a series ordered by x to at most four points per pixel column: first, lowest, highest
 * and last. The columns are kept between calls, so when the view only scrolls or grows, update()
 * drops columns at the front and adds the new samples at the back. When the column width changes
 * or the range moves back, it rebuilds them all. The result refers to a member and is overwritten
 * by the next update().
 */
#include "Plot/ColumnReduction.h"

#include <cmath>

namespace
{

// Relative tolerance, as the width is recomputed for each paint and may differ by rounding.
bool sameWidth(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max(std::abs(a), std::abs(b));
}

} // namespace

// Columns are anchored at x = 0 and not at the left edge of the view, so keys stay valid while it
// scrolls. With width 2, x = 7.5 falls in column 3, which covers 6 up to but not including 8.
long long ColumnReduction::keyOf(double x) const
{
    return static_cast<long long>(std::floor(x / _columnWidth));
}

const QPolygonF& ColumnReduction::update(const QwtSeriesData<QPointF>& series, size_t first,
                                         size_t last, double columnWidth)
{
    const bool usable =
        columnWidth > 0.0 && std::isfinite(columnWidth) && first <= last && last < series.size();
    if (!usable)
    {
        _columns.clear();
        // A count of 0 forces a rebuild at the next usable call.
        _count = 0;
        _points.clear();
        return _points;
    }
    const double firstX = series.sample(first).x();
    const double lastX = series.sample(last).x();
    // Reuse needs the same width, both ends unmoved or moved right, and an overlap with the old
    // range. After 0 to 100, the range 10 to 110 is reusable, 150 to 250 is not.
    const bool reusable = _count > 0 && sameWidth(columnWidth, _columnWidth) && firstX >= _firstX &&
                          lastX >= _lastX && firstX <= _lastX;
    // Set before any sample is added, since keyOf() divides by it.
    _columnWidth = columnWidth;
    if (!reusable)
        rebuild(series, first, last);
    else
    {
        if (firstX > _firstX)
            dropFront(series, first, last);
        // The samples right of the last one taken in: x only grows.
        size_t low = first;
        size_t high = last + 1;
        while (low < high)
        {
            const size_t middle = low + (high - low) / 2;
            if (series.sample(middle).x() > _lastX)
                high = middle;
            else
                low = middle + 1;
        }
        for (size_t i = low; i <= last; ++i)
            add(series.sample(i));
    }
    emitPoints();
    return _points;
}

void ColumnReduction::rebuild(const QwtSeriesData<QPointF>& series, size_t first, size_t last)
{
    ++_rebuilds;
    _columns.clear();
    _count = 0;
    for (size_t i = first; i <= last; ++i)
        add(series.sample(i));
}

void ColumnReduction::add(const QPointF& sample)
{
    if (std::isnan(sample.y()) || std::isnan(sample.x()))
        return;
    const long long key = keyOf(sample.x());
    if (_columns.empty() || _columns.back().key != key)
        _columns.push_back(Column{key, sample, sample, sample, sample, true});
    else
    {
        Column& column = _columns.back();
        // lowFirst records which extreme came later, so that emitPoints() keeps their x order. For
        // y values 3, 1, 5 the new low clears it and the new high sets it again, giving 3, 1, 5.
        if (sample.y() < column.low.y())
        {
            column.low = sample;
            column.lowFirst = false;
        }
        if (sample.y() > column.high.y())
        {
            column.high = sample;
            column.lowFirst = true;
        }
        column.last = sample;
    }
    if (_count == 0)
        _firstX = sample.x();
    _lastX = sample.x();
    ++_count;
}

void ColumnReduction::dropFront(const QwtSeriesData<QPointF>& series, size_t first, size_t last)
{
    const double firstX = series.sample(first).x();
    const long long firstKey = keyOf(firstX);
    while (!_columns.empty() && _columns.front().key < firstKey)
        _columns.pop_front();
    _firstX = firstX;
    // Nothing more to do if the front column starts at or after the new first sample.
    if (_columns.empty() || _columns.front().key != firstKey ||
        _columns.front().first.x() >= firstX)
        return;
    // The column lost samples at its start: take it again from what is left.
    std::deque<Column> rest;
    rest.swap(_columns);
    rest.pop_front();
    // add() overwrites _lastX. It is restored below, as update() searches from it for new samples
    // and would otherwise add those of the later columns twice.
    const double lastX = _lastX;
    for (size_t i = first;
         i <= last && keyOf(series.sample(i).x()) == firstKey && series.sample(i).x() <= lastX; ++i)
        add(series.sample(i));
    for (Column& column : rest)
        _columns.push_back(column);
    _lastX = lastX;
    _firstX = firstX;
}

void ColumnReduction::emitPoints()
{
    _points.clear();
    _points.reserve(static_cast<int>(_columns.size() * 4));
    auto put = [this](const QPointF& point)
    {
        if (_points.isEmpty() || _points.last() != point)
            _points.append(point);
    };
    for (const Column& column : _columns)
    {
        put(column.first);
        put(column.lowFirst ? column.low : column.high);
        put(column.lowFirst ? column.high : column.low);
        put(column.last);
    }
}
