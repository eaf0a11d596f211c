/*
 * Checks the mean and deviation of a sliding window of doubles, first over a table of cases that
 * each get a fresh window, then through a reset and a refused reset.
 */
#include "Weft/Blocks/PodBlocks/SlidingWindowStats.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Weft::Blocks::PodBlocks::SlidingWindowStats;

TEST(SlidingWindowStatsTest, MeanAndDeviationOfTheLastValues)
{
    struct Case
    {
        const char* name;
        int size; // 0: as constructed
        std::vector<double> values;
        double mean;
        double stdDev;
    };
    // Second case: 1 has left the window, so 2, 3, 4, 5 remain with mean 14 / 4 = 3.5. The squared
    // distances sum to 5, and 5 / 4 = 1.25: the deviation divides by the count, not by the count
    // less one.
    const Case cases[] = {
        {"nothing added", 4, {}, 0.0, 0.0},
        {"a full window drops the oldest", 4, {1, 2, 3, 4, 5}, 3.5, std::sqrt(1.25)},
        {"a filling window counts what came", 4, {2, 4}, 3.0, 1.0},
        {"a new window holds one value", 0, {1, 2, 7}, 7.0, 0.0},
        {"equal values have no spread", 3, {0.1, 0.1, 0.1, 0.1}, 0.1, 0.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SlidingWindowStats window;
        if (c.size > 0)
            window.reset(c.size);
        for (double value : c.values)
            window.add(value);
        EXPECT_DOUBLE_EQ(window.mean(), c.mean);
        // An absolute tolerance, because a relative one means little where 0 is expected.
        EXPECT_NEAR(window.stdDev(), c.stdDev, 1e-12);
    }
}

TEST(SlidingWindowStatsTest, ResetEmptiesTheWindow)
{
    SlidingWindowStats window;
    window.reset(4);
    for (double value : {1.0, 2.0, 3.0, 4.0, 5.0})
        window.add(value);
    window.reset(4);
    EXPECT_EQ(window.mean(), 0.0);
    EXPECT_EQ(window.count(), 0);
    window.add(8.0);
    EXPECT_EQ(window.mean(), 8.0);
    // A refused size must leave the window as it was, so the 8 still counts afterwards.
    EXPECT_THROW(window.reset(0), Poco::InvalidArgumentException);
    EXPECT_EQ(window.mean(), 8.0);
}
