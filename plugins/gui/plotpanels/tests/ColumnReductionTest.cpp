// The per-column reduction of growing series: what each column keeps, and
// columns kept across draws giving exactly what a reduction from scratch
// gives while the window grows, slides and jumps.
#include "Plot/ColumnReduction.h"

#include <qwt_series_data.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

namespace
{

QVector<QPointF> noise(int count, double step, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> value(0.0, 1.0);
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(i * step, value(random)));
    return points;
}

struct Extremes
{
    QPointF first, low, high, last;
};

// Per column of width 1: the samples that column must show.
std::map<long long, Extremes> extremes(const QVector<QPointF>& points)
{
    std::map<long long, Extremes> columns;
    for (const QPointF& point : points)
    {
        const long long key = static_cast<long long>(std::floor(point.x()));
        auto found = columns.find(key);
        if (found == columns.end())
        {
            columns[key] = Extremes{point, point, point, point};
            continue;
        }
        Extremes& column = found->second;
        if (point.y() < column.low.y())
            column.low = point;
        if (point.y() > column.high.y())
            column.high = point;
        column.last = point;
    }
    return columns;
}

TEST(ColumnReductionTest, EachColumnKeepsItsFirstLowestHighestAndLastInOrder)
{
    const QVector<QPointF> points = noise(5000, 0.037, 7);
    QwtPointSeriesData series(points);
    ColumnReduction reduction;
    const QPolygonF reduced = reduction.update(series, 0, series.size() - 1, 1.0);

    std::map<long long, std::vector<QPointF>> shown;
    for (int i = 0; i < reduced.size(); ++i)
    {
        if (i > 0)
            EXPECT_GE(reduced[i].x(), reduced[i - 1].x()) << "order at " << i;
        shown[static_cast<long long>(std::floor(reduced[i].x()))].push_back(reduced[i]);
    }
    const auto expected = extremes(points);
    ASSERT_EQ(shown.size(), expected.size());
    for (const auto& entry : expected)
    {
        const std::vector<QPointF>& column = shown[entry.first];
        const Extremes& want = entry.second;
        ASSERT_LE(column.size(), 4u);
        EXPECT_EQ(column.front(), want.first);
        EXPECT_EQ(column.back(), want.last);
        EXPECT_NE(std::find(column.begin(), column.end(), want.low), column.end());
        EXPECT_NE(std::find(column.begin(), column.end(), want.high), column.end());
    }
}

TEST(ColumnReductionTest, KeptColumnsMatchAFreshReductionAsTheWindowMoves)
{
    const QVector<QPointF> all = noise(20000, 0.013, 11);
    struct Step
    {
        int begin; // window of all drawn
        int end;
        double columnWidth;
        int rebuilds; // of the kept reduction so far
    };
    const Step steps[] = {
        {0, 1000, 0.5, 1},     // first draw
        {0, 1017, 0.5, 1},     // grows
        {0, 4000, 0.5, 1},     // grows a lot
        {2500, 4017, 0.5, 1},  // slides, the front column loses samples
        {2517, 4034, 0.5, 1},  // slides by one frame
        {2517, 4034, 0.25, 2}, // a new column width
        {9000, 9500, 0.25, 3}, // jumps past everything kept
        {100, 500, 0.25, 4},   // back in x: a reset
    };
    ColumnReduction kept;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(std::to_string(step.begin) + ".." + std::to_string(step.end));
        QwtPointSeriesData series(all.mid(step.begin, step.end - step.begin));
        const QPolygonF incremental = kept.update(series, 0, series.size() - 1, step.columnWidth);
        ColumnReduction fresh;
        EXPECT_EQ(incremental, fresh.update(series, 0, series.size() - 1, step.columnWidth));
        EXPECT_EQ(kept.rebuilds(), step.rebuilds);
    }
}

TEST(ColumnReductionTest, UnusableInputGivesNoPoints)
{
    QwtPointSeriesData series(noise(10, 1.0, 3));
    ColumnReduction reduction;
    EXPECT_TRUE(reduction.update(series, 0, 9, 0.0).isEmpty());
    EXPECT_TRUE(reduction.update(series, 5, 4, 1.0).isEmpty());
    EXPECT_TRUE(reduction.update(series, 0, 10, 1.0).isEmpty());
    EXPECT_EQ(reduction.update(series, 0, 9, 1.0).size(), 10);
}

} // namespace
