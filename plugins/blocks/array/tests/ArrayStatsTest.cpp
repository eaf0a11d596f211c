// The internal and the public array statistics plug-ins (stateless blocks):
// every block type against the reference tables, the histogram, and the
// pairing of the two-input blocks.
#include "ArrayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace BlockTest;
using namespace ArrayTest;

const char* const statsInternalPlugin = "WeftPluginArrayStatsInternal-1.2.4";
const char* const statsPublicPlugin = "WeftPluginArrayStats-1.2.4";

const std::vector<OracleFile> statsTables = {
    {"StatsUnary.table", {"arrayIn"}, {"arrayOut"}, exact()},
    {"StatsUnaryNumeric.table", {"arrayIn"}, {"arrayOut"}, numeric()},
    {"StatsMeanCoeff.table", {"input"}, {"meanCoeff"}, exact()},
    {"StatsStandardDeviation.table", {"input"}, {"StandardDeviation"}, numeric()},
    {"StatsVisitor.table", {"array"}, {"value", "index"}, exact()},
    {"StatsBinary.table", {"arrayA", "arrayB"}, {"arrayOut"}, exact()},
    {"StatsCovariance.table", {"in"}, {"out"}, numeric()},
    {"StatsPairCovariance.table", {"arrayA", "arrayB"}, {"covariance"}, numeric()},
};

TEST(ArrayStatsTest, EveryTableCaseMatchesInThePlugInOfItsType)
{
    std::size_t run = 0;
    for (const char* plugin : {statsInternalPlugin, statsPublicPlugin})
    {
        BlockHarness harness(plugin);
        run += runOracleFiles(harness, statsTables);
    }
    EXPECT_EQ(countOracleCases(statsTables), run) << "cases of types no plug-in makes";
}

TEST(ArrayStatsTest, PlugInsRegisterTheirTypesInOrder)
{
    checkRegistration(statsInternalPlugin, "ArrayStatsInternal", {"FilterCorrelation",
                                                                  "FilterCovarianceMatrix",
                                                                  "FilterCWiseMax",
                                                                  "FilterCWiseMin",
                                                                  "FilterHistogram",
                                                                  "FilterLinearRegression2d",
                                                                  "FilterMean",
                                                                  "FilterMedian",
                                                                  "FilterSampleCovariance",
                                                                  "FilterStatistics",
                                                                  "FilterArraySum",
                                                                  "FilterMeanCoeff",
                                                                  "FilterStandardDeviation",
                                                                  "FilterArrayExtrema",
                                                                  "FilterColWiseMax",
                                                                  "FilterColWiseMin",
                                                                  "FilterColWiseSum",
                                                                  "FilterCWiseSum",
                                                                  "FilterArrayMax",
                                                                  "FilterArrayMin",
                                                                  "FilterRowWiseMax",
                                                                  "FilterRowWiseMin",
                                                                  "FilterRowWiseSum"});
    checkRegistration(statsPublicPlugin, "ArrayStats",
                      {"FilterColWiseCumSum", "FilterColWiseMean", "FilterColWiseStdev",
                       "FilterColWiseVariance", "FilterCovariance", "FilterArrayMean",
                       "FilterRowWiseCumSum", "FilterRowWiseMean", "FilterRowWiseStdev",
                       "FilterRowWiseVariance", "FilterStdev"});
}

TEST(ArrayStatsTest, VarianceOfDataWithALargeOffsetKeepsItsSpread)
{
    BlockHarness harness(statsPublicPlugin);
    TestedBlock& block = harness.create("FilterRowWiseVariance");
    block.feed("arrayIn", matrix(1, 3, {1e8 + 1, 1e8 + 2, 1e8 + 3}), 1.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("arrayOut"), matrix(1, 1, {2.0 / 3.0}), 1.0, numeric()));
}

struct HistogramCase
{
    const char* name;
    const char* bins;
    CvxMatrixXd x;
    std::optional<CvxMatrixXd> lo;
    std::optional<CvxMatrixXd> hi;
    std::optional<CvxMatrixXd> expected;
};

TEST(ArrayStatsTest, HistogramCountsEachValueInTheBinOfTheNearestCentre)
{
    const CvxMatrixXd ramp = matrix(5, 1, {0, 1, 2, 3, 4});
    const HistogramCase cases[] = {
        // The largest element lies past the last bin.
        {"ramp", "4", ramp, {}, {}, matrix(4, 1, {1, 1, 1, 1})},
        {"equal values", "4", matrix(3, 1, {2, 2, 2}), {}, {}, matrix(1, 1, {3})},
        {"two columns", "4", matrix(3, 2, {1, 2, 3, 4, 5, 6}), {}, {}, {}},
        {"row", "4", matrix(1, 3, {1, 2, 3}), {}, {}, {}},
        {"empty", "4", CvxMatrixXd(0, 1), {}, {}, {}},
        {"nan not counted", "4", matrix(6, 1, {0, 1, NAN, 2, 3, 4}), matrix(1, 1, {0}),
         matrix(1, 1, {4}), matrix(4, 1, {1, 1, 1, 1})},
        {"given bounds", "2", matrix(4, 1, {-12, -10, 0, 4}), matrix(1, 1, {-10}),
         matrix(1, 1, {10}), matrix(2, 1, {2, 2})},
        // Bin 0 reaches down to -1.5 bin widths below the lower bound.
        {"below the bounds", "2", matrix(3, 1, {-7.4, -7.6, 20}), matrix(1, 1, {0}),
         matrix(1, 1, {10}), matrix(2, 1, {1, 0})},
        {"empty bound", "4", ramp, CvxMatrixXd(0, 0), {}, {}},
        {"huge position", "3", matrix(2, 1, {1e300, 0}), matrix(1, 1, {0}), matrix(1, 1, {1e-300}),
         matrix(3, 1, {1, 0, 0})},
        {"no bins", "0", ramp, {}, {}, CvxMatrixXd(0, 1)},
        {"negative bins", "-3", ramp, {}, {}, CvxMatrixXd(0, 1)},
    };
    BlockHarness harness(statsInternalPlugin);
    for (const HistogramCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterHistogram");
        EXPECT_EQ("10", block.get("nbins"));
        block.set("nbins", c.bins);
        block.feed("in", c.x, 7.0);
        if (c.lo)
            block.feed("min", *c.lo, 8.0);
        if (c.hi)
            block.feed("max", *c.hi, 9.0);
        harness.pass();
        if (c.expected)
            EXPECT_TRUE(isOutput(block.output("out"), *c.expected, 7.0));
        else
            EXPECT_TRUE(isNoOutput(block.output("out")));
        harness.destroy(block);
    }
}

TEST(ArrayStatsTest, HistogramBoundsApplyToTheValueOfTheSamePassOnly)
{
    BlockHarness harness(statsInternalPlugin);
    TestedBlock& block = harness.create("FilterHistogram");
    block.set("nbins", "2");
    const CvxMatrixXd x = matrix(3, 1, {0, 4, 8});
    block.feed("in", x, 1.0);
    block.feed("min", matrix(1, 1, {-10}), 1.0);
    block.feed("max", matrix(1, 1, {10}), 1.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(2, 1, {0, 2}), 1.0));
    block.feed("in", x, 2.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(2, 1, {1, 1}), 2.0));
}

TEST(ArrayStatsTest, TwoInputBlocksHoldAUntilBArrivesAndStampAsTime)
{
    struct Case
    {
        const char* plugin;
        const char* type;
        const char* output;
        CvxMatrixXd expected;
    };
    const Case cases[] = {
        {statsPublicPlugin, "FilterCovariance", "covariance", matrix(1, 1, {4.0 / 3.0})},
        {statsInternalPlugin, "FilterCWiseMax", "arrayOut", matrix(1, 3, {2, 4, 6})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockHarness harness(c.plugin);
        TestedBlock& block = harness.create(c.type);
        block.feed("arrayA", matrix(1, 3, {1, 2, 3}), 5.0);
        harness.passes(2);
        EXPECT_TRUE(isNoOutput(block.output(c.output)));
        block.feed("arrayB", matrix(1, 3, {2, 4, 6}), 9.0);
        harness.pass();
        EXPECT_TRUE(isOutput(block.output(c.output), c.expected, 5.0, numeric()));
    }
}

} // namespace
