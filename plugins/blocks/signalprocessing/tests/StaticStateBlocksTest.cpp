// The static-state flag pass by pass (its pairing of inputs, settle time,
// tolerance growth and clears) and the removal of still rows.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;

using BlockTest::Case;
using BlockTest::Feed;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

Feed g(double x, double y, double z, double time)
{
    return {"3g", m({x, y, z}), time};
}
Feed bias(double x, double y, double z, double time)
{
    return {"3bias", m({x, y, z}), time};
}
Pass quiet(std::vector<Feed> feeds)
{
    return {feeds, {none("StdDev"), none("FlagStatic")}};
}
Pass sends(std::vector<Feed> feeds, double reference, double flag, double time)
{
    return {
        feeds,
        {{"StdDev", m({reference, reference, reference}), time}, {"FlagStatic", m({flag}), time}}};
}
// A still pair: "3g" (v, v, v) at time, bias 0.
Pass still(double v, double time, double reference, double flag = 1.0)
{
    return sends({g(v, v, v, time), bias(0, 0, 0, time)}, reference, flag, time);
}

TEST(FilterFlagStaticTest, followsItsPassTables)
{
    const std::vector<Case> cases = {
        // A lone "3g" waits for its "3bias"; the pair takes the "3g" stamp.
        {"pairing",
         "FilterFlagStatic",
         {},
         {quiet({g(1, 0, 0, 0.0), bias(0, 0, 0, 0.0)}), quiet({g(1, 0, 0, 0.5)}),
          sends({bias(0, 0, 0, 7.0)}, 40, 1.0, 0.5)}},
        // A spread of 0.5 per axis replaces the reference once 0.499 s have
        // passed since the first value.
        {"settleTime",
         "FilterFlagStatic",
         {},
         {quiet({g(0.5, 0.5, 0.5, 0.0), bias(0, 0, 0, 0.0)}), still(-0.5, 0.25, 40),
          still(0.5, 0.4985, 40), still(-0.5, 0.4995, 0.5, 1.0)}},
        // A constant input: each deviation 0 stands for twice the reference,
        // which only a factor above 2 accepts. The factor grows by
        // (2 - 1) / (rate 2) per pass (the rate is 200 until the second
        // value): 1.005, 1.505, 2.005 (update to 80), 1.5, 2.0 (equal: no
        // update), and then no more since it reached "MaxStdDev".
        {"constantInput",
         "FilterFlagStatic",
         {{"StepStdDevThreshold", "2"}},
         {quiet({g(1, 1, 1, 0.0), bias(0, 0, 0, 0.0)}), still(1, 1, 40), still(1, 2, 40),
          still(1, 3, 80), still(1, 4, 80), still(1, 5, 80), still(1, 6, 80)}},
        {"stdDevIniRestarts",
         "FilterFlagStatic",
         {},
         {quiet({g(1, 1, 1, 0.0), bias(0, 0, 0, 0.0)}),
          still(1, 0.1, 40),
          {{g(1, 1, 1, 0.2), bias(0, 0, 0, 0.2)},
           {none("StdDev"), none("FlagStatic")},
           {},
           {{"StdDevIni", "20"}}},
          still(1, 0.3, 20),
          still(1, 0.4, 20)}},
        {"clearRestarts",
         "FilterFlagStatic",
         {},
         {quiet({g(1, 1, 1, 0.0), bias(0, 0, 0, 0.0)}),
          still(1, 0.1, 40),
          {{g(1, 1, 1, 0.2), bias(0, 0, 0, 0.2)}, {none("StdDev")}, {"Clear"}},
          still(1, 0.3, 40)}},
        // |3g - 3bias| against 4 |(20, 20, 20)|: equal is not still.
        {"flagThresholdIsStrict",
         "FilterFlagStatic",
         {{"StdDevIni", "20"}},
         {quiet({g(80, 80, 80, 0.0), bias(0, 0, 0, 0.0)}), still(80, 0.1, 20, 0.0),
          sends({g(80, 80, 80, 0.2), bias(0.001, 0, 0, 0.2)}, 20, 1.0, 0.2),
          sends({g(1, 1, 1, 0.3), bias(81, 81, 81, 0.3)}, 20, 0.0, 0.3)}},
        {"flagThresholdZero",
         "FilterFlagStatic",
         {{"FlagThreshold", "0"}},
         {quiet({g(0, 0, 0, 0.0), bias(0, 0, 0, 0.0)}), still(0, 0.1, 40, 0.0)}},
        // Equal or decreasing first stamps keep the rate of 200: with
        // "StepStdDevThreshold" 0.001 the factor then grows by 5 a pass and
        // doubles the reference at every pass after the settle time.
        {"equalFirstStamps",
         "FilterFlagStatic",
         {{"StepStdDevThreshold", "0.001"}},
         {quiet({g(1, 1, 1, 0.0), bias(0, 0, 0, 0.0)}), still(1, 0.0, 40), still(1, 1.0, 80),
          still(1, 2.0, 160)}},
        {"decreasingFirstStamps",
         "FilterFlagStatic",
         {{"StepStdDevThreshold", "0.001"}},
         {quiet({g(1, 1, 1, 0.0), bias(0, 0, 0, 0.0)}), still(1, -1.0, 40), still(1, 1.0, 80),
          still(1, 2.0, 160)}},
        // Values of fewer than three elements are dropped with their pair.
        {"shortValues",
         "FilterFlagStatic",
         {},
         {quiet({{"3g", m({1, 1}), 0.0}, bias(0, 0, 0, 0.0)}),
          quiet({g(1, 1, 1, 0.1), {"3bias", m({0, 0}), 0.1}}),
          quiet({g(1, 1, 1, 0.2), bias(0, 0, 0, 0.2)}), still(1, 0.3, 40)}},
        // A window of one slot: every deviation 0, so twice the reference.
        {"windowSizeZero",
         "FilterFlagStatic",
         {{"Windows Size", "0"}, {"MaxStdDev", "1"}},
         {quiet({g(1, 2, 3, 0.0), bias(0, 0, 0, 0.0)}), still(-1, 1.0, 40), still(1, 2.0, 40)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(FilterRemoveStillTest, keepsRowsThatMovedFromTheLastKeptOne)
{
    const CvxMatrixXd walk =
        matrix(5, 3, {0, 0, 0, 0.05, 0, 0, 0.2, 0, 0, 0.25, 0, 0, 0.25, 0.11, 0});
    const std::vector<Case> cases = {
        {"example",
         "FilterRemoveStill",
         {},
         {{{{"signal", walk, 3.0}},
           {{"signalDecimated", matrix(3, 3, {0, 0, 0, 0.2, 0, 0, 0.25, 0.11, 0}), 3.0}}}}},
        {"stepEqualToTheDistance",
         "FilterRemoveStill",
         {},
         {{{{"signal", matrix(2, 3, {0, 0, 0, 0.1, 0, 0}), 1.0}},
           {{"signalDecimated", matrix(1, 3, {0, 0, 0}), 1.0}}}}},
        {"twoColumns",
         "FilterRemoveStill",
         {},
         {{{{"signal", matrix(5, 2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}), 1.0}},
           {none("signalDecimated")}}}},
        {"noRows",
         "FilterRemoveStill",
         {},
         {{{{"signal", matrix(0, 3, {}), 2.0}}, {{"signalDecimated", matrix(0, 3, {}), 2.0}}}}},
        {"negativeDistance",
         "FilterRemoveStill",
         {{"distancey", "-1"}},
         {{{{"signal", walk, 4.0}}, {{"signalDecimated", walk, 4.0}}}}},
        {"perAxisDistances",
         "FilterRemoveStill",
         {{"distancex", "0.3"}, {"distancez", "0"}},
         {{{{"signal", matrix(3, 3, {0, 0, 0, 0.2, 0.05, 0, 0.2, 0.05, 1e-9}), 5.0}},
           {{"signalDecimated", matrix(2, 3, {0, 0, 0, 0.2, 0.05, 1e-9}), 5.0}}}}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

} // namespace
