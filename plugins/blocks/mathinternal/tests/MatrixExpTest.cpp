// The matrix exponential against the reference table, and its scaling.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "MathInternal/GeneralFunctors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Runs the exponential block on each case of a reference table, then calls the two functions
// beneath it directly for the scaling rule and for overflow. The error is measured against the
// largest expected element, so small elements beside a large one are not held to their own
// relative precision.
TEST(MatrixExpTest, matchesTheReferenceWithinTheLargestElement)
{
    BlockTest::BlockHarness harness("WeftPluginMathInternal-1.2.4");
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/MatrixExp.table");
    ASSERT_EQ(10u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where + " " + c.name);
        ASSERT_EQ(1u, c.inputs.size());
        ASSERT_EQ(1u, c.outputs.size());
        const CvxMatrixXd& expected = *c.outputs[0];
        BlockTest::TestedBlock& block = harness.create(c.type);
        block.feed("Input", *c.inputs[0], 2.5);
        harness.pass();
        const BlockTest::PassOutput& output = block.output("Output");
        ASSERT_TRUE(output.has_value());
        EXPECT_EQ(2.5, output->time);
        ASSERT_EQ(expected.rows(), output->value.rows());
        ASSERT_EQ(expected.cols(), output->value.cols());
        const double largest = expected.cwiseAbs().maxCoeff();
        EXPECT_LE((output->value - expected).cwiseAbs().maxCoeff(), 1e-12 * largest);
        harness.destroy(block);
    }
}

// The power is the smallest s for which norm / 2^s is at most 0.5: 3 / 8 = 0.375 gives 3, and 50 /
// 128 gives 7 because 50 / 64 is still too large. An infinite norm would never get there, so it
// stops at 1100; NaN gives 0.
TEST(MatrixExpTest, scalingFollowsTheInfinityNorm)
{
    const struct
    {
        double norm;
        int squarings;
    } cases[] = {
        {0.0, 0},
        {0.4, 0},
        {0.5, 0},
        {0.75, 1},
        {3.0, 3},
        {50.0, 7},
        {std::numeric_limits<double>::infinity(), 1100},
        {std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.squarings, padeScalingPower(c.norm)) << c.norm;
}

// The first row sums to 2e308, beyond the largest double, so the norm is infinite although each
// element is finite. The call has to return with the right shape; the values are not compared.
TEST(MatrixExpTest, anOverflowingNormEndsWithoutHanging)
{
    CvxMatrixXd a(2, 2);
    a << 1e308, 1e308, 0, 0;
    const CvxMatrixXd e = padeExponential(a, 6);
    EXPECT_EQ(2, e.rows());
    EXPECT_EQ(2, e.cols());
}

} // namespace
