// The scrolling curve series with a reader on another thread, as a plot
// paints while the panel appends: an append never waits for the reader, a
// point appended meanwhile shows once the reader lets go, and points keep
// their order. Also run under ThreadSanitizer.
#include "Plot/RealTimeCurveData.h"
#include "Plot/SlidingCurveData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

struct SeriesCase
{
    const char* name;
    std::function<std::unique_ptr<CurveData>()> make;
    // Points the series adds of its own before the samples (a sliding
    // window that is not full has an edge point).
    size_t edge;
};

const SeriesCase Cases[] = {
    {"RealTimeCurveData", [] { return std::make_unique<RealTimeCurveData>(); }, 0},
    // Wide enough that no sample leaves the window.
    {"SlidingCurveData", [] { return std::make_unique<SlidingCurveData>(1000000); }, 1},
};

// The x values of the samples, read under the read lock.
std::vector<double> xs(CurveData& series, size_t edge)
{
    std::vector<double> values;
    series.lockForRead();
    for (size_t i = edge; i < series.size(); ++i)
        values.push_back(series.sample(i).x());
    series.unlock();
    return values;
}

void PrintTo(const SeriesCase& c, std::ostream* out)
{
    *out << c.name;
}

class CurveDataThreadTest : public ::testing::TestWithParam<SeriesCase>
{
};

// A reader thread holds the read lock from "locked" until "release".
TEST_P(CurveDataThreadTest, AppendsWhileAReaderHoldsTheLockDoNotWaitAndShowWhenItLetsGo)
{
    std::unique_ptr<CurveData> series = GetParam().make();
    series->append(QPointF(0, 1));
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    size_t seenWhileLocked = 0;
    std::thread reader(
        [&]
        {
            series->lockForRead();
            seenWhileLocked = series->size();
            locked = true;
            while (!release)
                std::this_thread::yield();
            series->unlock();
        });
    while (!locked)
        std::this_thread::yield();

    // Would deadlock the test (and hit its timeout) if append waited.
    for (int x = 1; x <= 5; ++x)
        series->append(QPointF(x, 1));
    release = true;
    reader.join();

    EXPECT_EQ(seenWhileLocked, GetParam().edge + 1);
    EXPECT_EQ(xs(*series, GetParam().edge), (std::vector<double>{0, 1, 2, 3, 4, 5}));
}

// Heavy traffic both ways: every point arrives once, in order.
TEST_P(CurveDataThreadTest, AReaderPaintingWithoutPauseLosesAndReordersNothing)
{
    std::unique_ptr<CurveData> series = GetParam().make();
    const int Points = 20000;
    std::atomic<bool> done{false};
    std::atomic<bool> ordered{true};
    std::thread painter(
        [&]
        {
            while (!done)
            {
                series->lockForRead();
                for (size_t i = 1; i < series->size(); ++i)
                {
                    if (series->sample(i).x() <= series->sample(i - 1).x())
                        ordered = false;
                }
                series->unlock();
            }
        });
    for (int x = 0; x < Points; ++x)
        series->append(QPointF(x, x % 7));
    done = true;
    painter.join();

    const std::vector<double> values = xs(*series, GetParam().edge);
    EXPECT_TRUE(ordered);
    ASSERT_EQ(values.size(), static_cast<size_t>(Points));
    for (int x = 0; x < Points; ++x)
        ASSERT_EQ(values[x], x);
}

// Points parked while a reader paints go in before an operation that needs
// the write lock, or are dropped with everything by clear. The reader lets go
// a little after the operation began to wait for it; should it be late, the
// reader's own unlock takes the points in first and the case still holds.
TEST(ParkedPointsTest, OperationsThatWaitForTheReaderTakeParkedPointsInFirst)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CurveData>()> make;
        std::function<void(CurveData&)> operation;
        std::vector<double> expected; // x of the samples after the operation
        size_t edge;
    };
    const auto realTime = [] { return std::make_unique<RealTimeCurveData>(); };
    const auto sliding = [] { return std::make_unique<SlidingCurveData>(2); };
    const Case cases[] = {
        {"dropBefore", realTime, [](CurveData& s) { s.dropBefore(3); }, {2, 3}, 0},
        {"clear", realTime, [](CurveData& s) { s.clear(); }, {}, 0},
        {"setCapacity", sliding, [](CurveData& s) { s.setCapacity(1); }, {3}, 0},
        {"clear of a sliding window", sliding, [](CurveData& s) { s.clear(); }, {}, 0},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<CurveData> series = c.make();
        series->append(QPointF(1, 10));
        std::atomic<bool> locked{false};
        std::thread reader(
            [&]
            {
                series->lockForRead();
                locked = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                series->unlock();
            });
        while (!locked)
            std::this_thread::yield();
        series->append(QPointF(2, 20));
        series->append(QPointF(3, 30));
        c.operation(*series);
        reader.join();
        EXPECT_EQ(xs(*series, c.edge), c.expected) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Series, CurveDataThreadTest, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<SeriesCase>& info)
                         { return std::string(info.param.name); });

} // namespace
