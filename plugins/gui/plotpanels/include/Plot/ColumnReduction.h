// The points of a series that grows in x, reduced to what a pixel column can
// show: per column of the x scale its first, lowest, highest and last
// sample, in the order they came. Drawn as one polyline it gives the same
// picture as every sample with at most four points per column. The columns
// are kept between draws: samples appended since are added to the last
// columns, columns of samples dropped at the front are removed, and only a
// new column width or a series that went back in x rebuilds them all.
#pragma once

#include <qwt_series_data.h>

#include <QPointF>
#include <QPolygonF>

#include <deque>

class ColumnReduction
{
public:
    // The reduced samples first to last of the series, whose x must not
    // decrease; columnWidth is the x span of one pixel column.
    const QPolygonF& update(const QwtSeriesData<QPointF>& series, size_t first, size_t last,
                            double columnWidth);

    // Columns rebuilt from scratch so far (for the tests of the reuse).
    int rebuilds() const { return _rebuilds; }

private:
    struct Column
    {
        long long key;
        QPointF first, low, high, last;
        bool lowFirst; // the lowest came before the highest
    };

    void rebuild(const QwtSeriesData<QPointF>& series, size_t first, size_t last);
    void add(const QPointF& sample);
    // Columns left of the series' first sample go; the one it falls in is
    // made again from the samples still there.
    void dropFront(const QwtSeriesData<QPointF>& series, size_t first, size_t last);
    long long keyOf(double x) const;
    void emitPoints();

    std::deque<Column> _columns;
    double _columnWidth = 0.0;
    double _firstX = 0.0; // x of the first sample taken in
    double _lastX = 0.0;  // x of the last sample taken in
    size_t _count = 0;    // samples taken in
    QPolygonF _points;
    int _rebuilds = 0;
};
