// The two saturation detectors pass by pass: thresholds, NaN, steady runs at
// a limit with their tolerance and whole-number rule, the thresholds
// dragging each other, and a new shape starting every element over.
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
// The constant, not the C library's nan().
using SignalProcessingTest::nan;

using BlockTest::Case;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::Pass;

// Builds the pass tables of both detectors and has the harness play them. A pass feeds one matrix
// into "in" and expects flags under the same stamp from "saturation"; steps() turns two lists into
// a run of such passes. The smart detector carries a reference and a count from pass to pass, so
// the order within a case matters. The last test leaves the tables and reads the threshold
// properties back directly.
Pass flagStep(const CvxMatrixXd& in, const CvxMatrixXd& flags, double time)
{
    return {{{"in", in, time}}, {{"saturation", flags, time}}};
}

// One pass per value of a 1x1 signal, stamped 1, 2, ...
std::vector<Pass> steps(const std::vector<double>& values, const std::vector<double>& flags)
{
    std::vector<Pass> passes;
    // Flags are indexed by the position of the value, so the second list must be at least as long
    // as the first.
    for (std::size_t i = 0; i < values.size(); ++i)
        passes.push_back(flagStep(m({values[i]}), m({flags[i]}), static_cast<double>(i + 1)));
    return passes;
}

TEST(SaturationDetectorsTest, followTheirPassTables)
{
    std::vector<Pass> raisedSteadySamples =
        steps(std::vector<double>(10, 1024), {0, 0, 1, 1, 1, 1, 1, 1, 1, 1});
    // The count stopped at 3: raised to 10, the run must go on to 10.
    raisedSteadySamples.push_back(flagStep(m({1024}), m({0}), 11));
    // The setting belongs to the eleventh pass alone; the ten before it run with the default,
    // which flags from the third steady pass on.
    raisedSteadySamples.back().settings = {{"SteadySamples", "10"}};
    // Turning 1x3 into 3x1 keeps the number of elements, so it is the shape itself that restarts
    // the counts. The flags come back at pass 6, the third in the new shape.
    std::vector<Pass> shapeChange = {
        flagStep(m({1024, 1024, 0}), m({0, 0, 0}), 1),
        flagStep(m({1024, 1024, 0}), m({0, 0, 0}), 2),
        flagStep(m({1024, 1024, 0}), m({1, 1, 0}), 3),
        flagStep(matrix(3, 1, {1024, 1024, 0}), matrix(3, 1, {0, 0, 0}), 4),
        flagStep(matrix(3, 1, {1024, 1024, 0}), matrix(3, 1, {0, 0, 0}), 5),
        flagStep(matrix(3, 1, {1024, 1024, 0}), matrix(3, 1, {1, 1, 0}), 6)};
    // The plain detector includes its limits: -10 and 10 are flagged, 9.99 is not. With crossed
    // thresholds 0 is both below 5 and above -5, so everything is flagged. In "tolerance" values
    // are held against the start of the run, not the value before: 1024.4 and 1023.6 lie 0.8
    // apart, yet each is within 0.5 of 1024, while 1024.6 ends the run. A run of 1024.5 never
    // counts as a whole number, but 1025 does.
    const std::vector<Case> cases = {
        {"defaults",
         "FilterSaturationDetector",
         {},
         {flagStep(m({-10, -9.9, 0, 9.99, 10, 25}), m({1, 0, 0, 0, 1, 1}), 4.0),
          flagStep(matrix(2, 1, {nan, -nan}), matrix(2, 1, {1, 1}), 5.0),
          flagStep(matrix(0, 3, {}), matrix(0, 3, {}), 6.0)}},
        {"crossedThresholds",
         "FilterSaturationDetector",
         {{"Threshold Low", "5"}, {"Threshold High", "-5"}},
         {flagStep(m({-100, 0, 100}), m({1, 1, 1}), 1.0)}},
        {"smartDefaults",
         "FilterSmartSaturationDetector",
         {},
         steps({0, 1024, 1024, 1024, 1024, 1000, 1024}, {0, 0, 0, 1, 1, 0, 0})},
        {"smartMinimum",
         "FilterSmartSaturationDetector",
         {},
         steps({-2000, -2000, -2000, nan, nan, nan}, {0, 0, 1, 0, 0, 0})},
        {"twoSteadySamples",
         "FilterSmartSaturationDetector",
         {{"SteadySamples", "2"}},
         steps({0, 1024, 1024}, {0, 0, 1})},
        {"tolerance",
         "FilterSmartSaturationDetector",
         {{"SteadyTolerance", "0.5"}, {"MaxThreshold", "1023"}},
         steps({0, 1024, 1024.4, 1023.6, 1024.6}, {0, 0, 0, 1, 0})},
        {"integerHalf",
         "FilterSmartSaturationDetector",
         {{"IntegerSaturation", "1"}},
         steps({0, 1024.5, 1024.5, 1024.5}, {0, 0, 0, 0})},
        {"integerWhole",
         "FilterSmartSaturationDetector",
         {{"IntegerSaturation", "1"}},
         steps({0, 1025, 1025, 1025}, {0, 0, 0, 1})},
        // References start at 0: a first 0 at the limit already counts.
        {"referencesStartAtZero",
         "FilterSmartSaturationDetector",
         {{"MinThreshold", "0"}},
         steps({0, 0}, {0, 1})},
        {"raisedSteadySamples", "FilterSmartSaturationDetector", {}, raisedSteadySamples},
        {"shapeChange", "FilterSmartSaturationDetector", {}, shapeChange},
        {"smartEmpty",
         "FilterSmartSaturationDetector",
         {},
         {flagStep(matrix(0, 2, {}), matrix(0, 2, {}), 1.0)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(SaturationDetectorsTest, smartThresholdsDragEachOther)
{
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterSmartSaturationDetector");
    // Raising the minimum to 2000 takes the maximum along, and lowering the maximum to 0 then
    // pulls the minimum down, so the pair never ends up crossed.
    block.set("MinThreshold", "2000");
    EXPECT_EQ("2000", block.get("MinThreshold"));
    EXPECT_EQ("2000", block.get("MaxThreshold"));
    block.set("MaxThreshold", "0");
    EXPECT_EQ("0", block.get("MinThreshold"));
    EXPECT_EQ("0", block.get("MaxThreshold"));
    // -5 is already below the maximum of 0, so nothing is dragged.
    block.set("MinThreshold", "-5");
    EXPECT_EQ("0", block.get("MaxThreshold"));
}

} // namespace
