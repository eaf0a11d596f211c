// The sliding window's mean and deviation: small windows, equal values
// across wraps, values far from zero, and resets.
#include "Util/System/SlidingWindowStats.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

namespace
{

using Util::System::SlidingWindowStats;

// Population mean and deviation of the values, in two passes.
void twoPass(const std::deque<double>& values, double& mean, double& deviation)
{
    mean = 0.0;
    for (double v : values)
        mean += v;
    mean /= static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values)
        squares += (v - mean) * (v - mean);
    deviation = std::sqrt(squares / static_cast<double>(values.size()));
}

TEST(SlidingWindowStatsTest, equalValuesHaveNoSpreadAcrossWraps)
{
    for (double value : {0.1, 0.3, 40.1})
    {
        SCOPED_TRACE(value);
        SlidingWindowStats window;
        window.reset(50);
        for (int i = 0; i < 60; ++i)
        {
            window.add(value);
            ASSERT_EQ(0.0, window.stdDev());
            ASSERT_EQ(value, window.mean());
        }
        EXPECT_EQ(50, window.count());
    }
}

TEST(SlidingWindowStatsTest, followsTheLastValuesWhileFillingAndAfterWrapping)
{
    struct Run
    {
        const char* name;
        int size;
        double offset;
        double spread;
        double tolerance;
    };
    for (const Run& run :
         {Run{"small", 3, 0.0, 1.0, 1e-14}, Run{"far from zero", 10, 1e8, 1e-2, 1e-5},
          Run{"one slot", 1, 5.0, 1.0, 0.0}})
    {
        SCOPED_TRACE(run.name);
        SlidingWindowStats window;
        window.reset(run.size);
        std::deque<double> last;
        for (int i = 0; i < 200; ++i)
        {
            const double x = run.offset + run.spread * std::sin(1.7 * i);
            window.add(x);
            last.push_back(x);
            if (last.size() > static_cast<std::size_t>(run.size))
                last.pop_front();
            double mean = 0.0;
            double deviation = 0.0;
            twoPass(last, mean, deviation);
            ASSERT_NEAR(mean, window.mean(), run.tolerance * std::max(1.0, std::abs(mean)));
            ASSERT_NEAR(deviation, window.stdDev(), run.tolerance * std::max(deviation, 1e-300))
                << "value " << i;
        }
    }
}

TEST(SlidingWindowStatsTest, smallWindows)
{
    struct Case
    {
        const char* name;
        int size; // 0: as constructed
        std::vector<double> values;
        double mean;
        double stdDev;
    };
    const Case cases[] = {
        {"nothing added", 4, {}, 0.0, 0.0},
        {"a full window drops the oldest", 4, {1, 2, 3, 4, 5}, 3.5, std::sqrt(1.25)},
        {"a filling window counts what came", 4, {2, 4}, 3.0, 1.0},
        {"a new window holds one value", 0, {1, 2, 7}, 7.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SlidingWindowStats window;
        if (c.size > 0)
            window.reset(c.size);
        for (double value : c.values)
            window.add(value);
        EXPECT_DOUBLE_EQ(c.mean, window.mean());
        EXPECT_NEAR(c.stdDev, window.stdDev(), 1e-12);
    }
}

TEST(SlidingWindowStatsTest, resetEmptiesTheWindowAndRefusesNoSlots)
{
    SlidingWindowStats window;
    EXPECT_EQ(1, window.getSize());
    window.reset(4);
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0})
        window.add(value);
    window.reset(4);
    EXPECT_EQ(0.0, window.mean());
    EXPECT_EQ(0.0, window.stdDev());
    EXPECT_EQ(0, window.count());
    window.add(8.0);
    EXPECT_EQ(8.0, window.mean());
    EXPECT_THROW(window.reset(0), Poco::InvalidArgumentException);
    EXPECT_EQ(8.0, window.mean());
    EXPECT_EQ(4, window.getSize());
}

} // namespace
