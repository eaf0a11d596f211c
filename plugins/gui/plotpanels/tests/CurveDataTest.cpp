// The curve series, the histogram series and the colour generator on their
// own: page turns, sliding windows, bounds, change detection and colours.
#include "Plot/ColorGenerator.h"
#include "Plot/IntervalData.h"
#include "Plot/PolygonCurveData.h"
#include "Plot/RealTimeCurveData.h"
#include "Plot/SlidingCurveData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace
{

using Points = std::vector<QPointF>;

// Given as y, it stands for a sample without a value.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// Copies the samples under the read lock. In a series that parks points, a read lock left held
// would keep later ones waiting, so lockForRead and unlock must stay paired.
Points pointsOf(CurveData& series)
{
    Points points;
    series.lockForRead();
    for (size_t i = 0; i < series.size(); ++i)
        points.push_back(series.sample(i));
    series.unlock();
    return points;
}

// Each y is ten times its x, so for rising x the first and last points also hold the extremes of
// y.
Points along(std::initializer_list<double> xs)
{
    Points points;
    for (double x : xs)
        points.emplace_back(x, x * 10);
    return points;
}

// One row of the table: the points appended, the limit passed to dropBefore and the points that
// must remain.
struct DropCase
{
    const char* name;
    Points points;
    double limit;
    Points kept;
};

TEST(RealTimeCurveDataTest, DropBeforeKeepsTheNewestPointLeftOfTheLimitAndAllFromIt)
{
    // One point left of the limit survives: at limit 100, 97 and 98 go but 99 stays; at limit 10,
    // only the newest point, 3, is left.
    const DropCase cases[] = {
        {"all at or after the limit", along({5, 6, 7}), 5, along({5, 6, 7})},
        {"all before the limit", along({1, 2, 3}), 10, along({3})},
        {"a page turn", along({97, 98, 99, 100}), 100, along({99, 100})},
        {"empty", {}, 3, {}},
    };
    for (const DropCase& c : cases)
    {
        RealTimeCurveData series;
        for (const QPointF& point : c.points)
            series.append(point);
        series.dropBefore(c.limit);
        EXPECT_EQ(pointsOf(series), c.kept) << c.name;
        // The bounds must cover the kept points only, so a dropped point that still counted would
        // show here.
        const QRectF bounds = series.boundingRect();
        // An empty series reports negative sizes, which sets it apart from a single point with
        // size 0 by 0.
        if (c.kept.empty())
            EXPECT_TRUE(bounds.width() < 0 && bounds.height() < 0) << c.name;
        else
            EXPECT_EQ(bounds, QRectF(c.kept.front().x(),
                                     c.kept.front().y() < c.kept.back().y() ? c.kept.front().y()
                                                                            : c.kept.back().y(),
                                     c.kept.back().x() - c.kept.front().x(),
                                     std::abs(c.kept.back().y() - c.kept.front().y())))
                << c.name;
    }
}

TEST(RealTimeCurveDataTest, BoundsSpanTheSmallestAndLargestValues)
{
    RealTimeCurveData series;
    EXPECT_LT(series.boundingRect().width(), 0);
    series.append(QPointF(0, 2));
    EXPECT_EQ(series.boundingRect(), QRectF(0, 2, 0, 0));
    series.append(QPointF(1, -3));
    series.append(QPointF(2, 5));
    series.append(QPointF(3, 1));
    // y runs from -3 to 5, hence top -3 and height 8. The last sample lies within that and only
    // moves the right edge to 3.
    EXPECT_EQ(series.boundingRect(), QRectF(0, -3, 3, 8));
    // Bounds left over from before would make the next point stretch the old rectangle instead of
    // starting a new one.
    series.clear();
    EXPECT_EQ(series.size(), 0u);
    series.append(QPointF(10, 1));
    EXPECT_EQ(series.boundingRect(), QRectF(10, 1, 0, 0));
}

TEST(SlidingCurveDataTest, TheWindowSpansTheCapacityWithAnEdgePoint)
{
    struct Step
    {
        QPointF sample;
        Points after;
    };
    // One series runs through all the steps, so each row builds on the rows before it.
    SlidingCurveData series(100);
    // The first sample puts an edge at 0 - 100 = -100 with its own y. At x = 1 that edge is 101
    // away and goes; the new one at -99 takes the y of the oldest real sample, 5.
    const Step steps[] = {
        {{0, 5}, {{-100, 5}, {0, 5}}},
        {{1, 6}, {{-99, 5}, {0, 5}, {1, 6}}},
        {{2, 7}, {{-98, 5}, {0, 5}, {1, 6}, {2, 7}}},
        // A sample without value moves the window and stores nothing.
        {{3, NaN}, {{-97, 5}, {0, 5}, {1, 6}, {2, 7}}},
    };
    for (const Step& step : steps)
    {
        series.append(step.sample);
        EXPECT_EQ(pointsOf(series), step.after) << "after x = " << step.sample.x();
    }
}

TEST(SlidingCurveDataTest, AFullWindowLosesItsOldestPointsAndNeedsNoEdge)
{
    SlidingCurveData series(100);
    for (int x = 0; x <= 150; ++x)
        series.append(QPointF(x, x));
    const Points points = pointsOf(series);
    ASSERT_FALSE(points.empty());
    // 150 - 50 = 100 is not more than the capacity; 49 is gone.
    EXPECT_EQ(points.front(), QPointF(50, 50));
    EXPECT_EQ(points.back(), QPointF(150, 150));
    // Both ends count, 50 to 150, as the capacity is a width in x and not a number of points. No
    // edge point is added, since a span of 100 is not below 99.
    EXPECT_EQ(points.size(), 101u);
}

TEST(SlidingCurveDataTest, ALongRunKeepsExactlyTheWindowAndItsBounds)
{
    // Long enough for the dropped points' storage to be reclaimed many times.
    SlidingCurveData series(100);
    Points expected;
    for (int x = 0; x <= 1000; ++x)
    {
        // Every tenth sample has no value, including 900 and 1000, the two ends of the final
        // window.
        const bool gap = x % 10 == 0;
        series.append(QPointF(x, gap ? NaN : x % 37));
        if (!gap && x >= 900)
            expected.push_back(QPointF(x, x % 37));
    }
    EXPECT_EQ(pointsOf(series), expected);
    // The stored points run from 901 to 999, a width of 98. Among them 925 gives the smallest y,
    // 0, and 924 the largest, 36. From 901 to the gap at 1000 is 99, just enough to need no edge
    // point.
    EXPECT_EQ(series.boundingRect(), QRectF(901, 0, 98, 36));
}

TEST(SlidingCurveDataTest, ANaNSampleOnAnEmptyWindowLeavesOnlyTheZeroEdge)
{
    SlidingCurveData series(100);
    series.append(QPointF(500, NaN));
    // The sample is not stored, so the empty window gets a point at 500 - 100 = 400 with y 0. That
    // point already spans the capacity, so no second edge follows.
    EXPECT_EQ(pointsOf(series), (Points{{400, 0}}));
}

TEST(SlidingCurveDataTest, SetCapacityKeepsTheNewestPoints)
{
    SlidingCurveData series(1000);
    for (int x = 0; x < 80; ++x)
        series.append(QPointF(x, x));
    ASSERT_EQ(series.size(), 81u); // with the edge point
    // Here the capacity limits the number of points: 81 - 50 = 31 go, namely the edge point and
    // samples 0 to 29, which leaves 30 in front.
    series.setCapacity(50);
    const Points points = pointsOf(series);
    ASSERT_EQ(points.size(), 50u);
    EXPECT_EQ(points.front(), QPointF(30, 30));
    EXPECT_EQ(points.back(), QPointF(79, 79));
    // Larger again: nothing comes back, nothing goes.
    series.setCapacity(500);
    // No edge point appears either, as one is added only when a sample is taken in.
    EXPECT_EQ(pointsOf(series).size(), 50u);
}

TEST(PolygonCurveDataTest, DiffersAndSwaps)
{
    PolygonCurveData a;
    PolygonCurveData b;
    // Two empty series count as equal.
    EXPECT_FALSE(a.differsFrom(b));
    a.append(QPointF(0, 1));
    EXPECT_TRUE(a.differsFrom(b));
    b.append(QPointF(0, 1));
    EXPECT_FALSE(a.differsFrom(b));
    b.append(QPointF(1, 2));
    // The exchange goes both ways: a gets the two points of b, and b the single point of a.
    a.swapPoints(b);
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(b.size(), 1u);
    // The bounds must follow the swapped points, from (0, 1) to (1, 2).
    EXPECT_EQ(a.boundingRect(), QRectF(0, 1, 1, 1));
}

TEST(IntervalDataTest, DiffersOnEveryPartOfASample)
{
    const QwtIntervalSample base(5, QwtInterval(0, 1));
    // Each differs from base in one part: the value, the lower limit, the upper limit or the
    // border flags.
    const QwtIntervalSample others[] = {
        QwtIntervalSample(6, QwtInterval(0, 1)),
        QwtIntervalSample(5, QwtInterval(-1, 1)),
        QwtIntervalSample(5, QwtInterval(0, 2)),
        QwtIntervalSample(5, QwtInterval(0, 1, QwtInterval::ExcludeMinimum)),
    };
    IntervalData one;
    one.append(base);
    IntervalData same;
    same.append(base);
    EXPECT_FALSE(one.differsFrom(same));
    // A different number of samples is a difference too.
    EXPECT_TRUE(one.differsFrom(IntervalData()));
    for (const QwtIntervalSample& other : others)
    {
        IntervalData changed;
        changed.append(other);
        EXPECT_TRUE(one.differsFrom(changed)) << other.value << " " << other.interval.minValue();
    }
}

TEST(IntervalDataTest, TheCachedBoundsFollowEveryChange)
{
    IntervalData shown;
    shown.append(QwtIntervalSample(5, QwtInterval(0, 1)));
    // The interval lies along x and the value along y, so one sample has a width but no height.
    EXPECT_EQ(shown.boundingRect(), QRectF(0, 5, 1, 0));
    IntervalData built;
    built.append(QwtIntervalSample(2, QwtInterval(1, 3)));
    built.append(QwtIntervalSample(7, QwtInterval(3, 4)));
    // Bounds were already read from shown, so a cached rectangle that outlived the swap would fail
    // the next check.
    shown.swapSamples(built);
    EXPECT_EQ(shown.boundingRect(), QRectF(1, 2, 3, 5));
    shown.append(QwtIntervalSample(9, QwtInterval(4, 6)));
    // The added sample extends x from 4 to 6 and y from 7 to 9, so the width becomes 5 and the
    // height 7.
    EXPECT_EQ(shown.boundingRect(), QRectF(1, 2, 5, 7));
    // built now holds the first sample of shown, and its bounds must match.
    EXPECT_EQ(built.boundingRect(), QRectF(0, 5, 1, 0));
}

// Draws count colours from the generator and so moves it on; a later call continues from there.
std::vector<int> hues(ColorGenerator& generator, int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(generator.next().hsvHue());
    return values;
}

TEST(ColorGeneratorTest, HuesTurnFromTheSeed)
{
    // Each hue is the one before plus 160, modulo 360: 7 + 160 = 167, then 327, then 487 - 360 =
    // 127. The seed's own hue does not come first.
    ColorGenerator generator(QColor(178, 22, 0), 160);
    // The seed's hue is 7; more than the five made at first.
    EXPECT_EQ(hues(generator, 7), (std::vector<int>{167, 327, 127, 287, 87, 247, 47}));
}

TEST(ColorGeneratorTest, AddedColoursComeFirstAndGeneratedOnesFollowTheLast)
{
    ColorGenerator generator(QColor(178, 22, 0), 160);
    generator.reset();
    generator.add(QColor(Qt::red));
    generator.add(QColor(Qt::green));
    generator.add(QColor(Qt::blue)); // hue 240
    EXPECT_EQ(generator.next(), QColor(Qt::red));
    EXPECT_EQ(generator.next(), QColor(Qt::green));
    EXPECT_EQ(generator.next(), QColor(Qt::blue));
    // Generation continues from blue, not from the seed: 240 + 160 - 360 = 40, then 200.
    EXPECT_EQ(hues(generator, 2), (std::vector<int>{40, 200}));
}

TEST(ColorGeneratorTest, GreyStaysGrey)
{
    // Grey has no hue to turn, so all the colours drawn must keep saturation 0 and the seed's
    // brightness.
    ColorGenerator generator(QColor(128, 128, 128), 160);
    for (int i = 0; i < 7; ++i)
    {
        const QColor color = generator.next();
        EXPECT_EQ(color.hsvSaturation(), 0) << i;
        EXPECT_EQ(color.value(), 128) << i;
        EXPECT_EQ(color.alpha(), 255) << i;
    }
}

} // namespace
