// Principal components against the reference decomposition: components up to
// their sign, variances, their percentages and running sums.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "MathInternalTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace MathInternalTest;
// The constant, not the C library's nan().
using MathInternalTest::nan;

// Runs the principal component block on reference data and on edge cases, and checks its five
// outputs. These names are used by position: 0 is the components, 1 the coordinates, 2 the
// variances, 3 the percentages and 4 their running sums. The reference table holds its outputs in
// the same order, so reordering this list would compare the wrong matrices. Each test gets its
// block from analyse, which has already run one pass.
const std::vector<std::string> outputPins = {
    "principal components matrix", "new coordinates matrix", "variances by axis",
    "axis part in the total variance in pourcent", "cumulative percentages of variance"};

class MatrixPCATest : public ::testing::Test
{
protected:
    // Creates a block, runs one pass on data and returns the block with its outputs ready to read.
    // The harness keeps the block, so the reference stays usable after the return; tests that loop
    // destroy it themselves.
    BlockTest::TestedBlock& analyse(const CvxMatrixXd& data, double time)
    {
        BlockTest::TestedBlock& block = harness.create("FilterMatrixPCA");
        block.feed("input matrix", data, time);
        harness.pass();
        return block;
    }

    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

TEST_F(MatrixPCATest, matchesTheReferenceUpToTheSignOfEachAxis)
{
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/MatrixPCA.table");
    ASSERT_EQ(2u, cases.size());
    BlockTest::Match match;
    match.tolerance = 1e-10;
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where + " " + c.name);
        // Guards the fixed indexes into c.outputs used below.
        ASSERT_EQ(5u, c.outputs.size());
        BlockTest::TestedBlock& block = analyse(*c.inputs[0], 7.0);
        for (const std::string& pin : outputPins)
        {
            ASSERT_TRUE(block.output(pin).has_value()) << pin;
            EXPECT_EQ(7.0, block.output(pin)->time) << pin;
        }
        // Each axis may come with either sign; its coordinates follow it.
        CvxMatrixXd components = block.output(outputPins[0])->value;
        CvxMatrixXd coordinates = block.output(outputPins[1])->value;
        // The loop reads column j of both results and of the reference, so the counts must agree
        // first.
        ASSERT_EQ(c.outputs[0]->cols(), components.cols());
        ASSERT_EQ(c.outputs[1]->cols(), coordinates.cols());
        // An axis and its opposite describe the same direction, so a column pointing away from the
        // reference is turned round. For a reference of (0.6, 0.8) and a result of (-0.6, -0.8)
        // the dot product is -1, and both the component and its coordinates change sign. Flipping
        // one without the other would break the match.
        for (Eigen::Index j = 0; j < components.cols(); ++j)
            if (components.col(j).dot(c.outputs[0]->col(j)) < 0)
            {
                components.col(j) *= -1.0;
                coordinates.col(j) *= -1.0;
            }
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], components, match));
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[1], coordinates, match));
        for (std::size_t k = 2; k < outputPins.size(); ++k)
            EXPECT_TRUE(
                BlockTest::matricesMatch(*c.outputs[k], block.output(outputPins[k])->value, match))
                << outputPins[k];

        // Coordinates are centred, with the variance of their axis.
        const CvxMatrixXd& variances = block.output(outputPins[2])->value;
        for (Eigen::Index j = 0; j < coordinates.cols(); ++j)
        {
            const double mean = coordinates.col(j).mean();
            // The mean is zero, so the sum of squares over the row count is the variance. It
            // divides by n, not n - 1, as the block does.
            const double variance = coordinates.col(j).squaredNorm() / coordinates.rows();
            EXPECT_NEAR(0.0, mean, 1e-12);
            // The tolerance grows with variances above 1 and stays at 1e-10 below that, so an axis
            // with zero variance can still pass.
            EXPECT_NEAR(variances(j, 0), variance, 1e-10 * std::max(1.0, variances(j, 0)));
        }
        harness.destroy(block);
    }
}

// One row is its own mean, so coordinates and variances are zero. The shares divide zero by a zero
// total, so the percentages and their running sums are NaN and are still emitted.
TEST_F(MatrixPCATest, aSingleRowHasNoVariance)
{
    BlockTest::TestedBlock& block = analyse(matrix(1, 3, {1, 2, 3}), 2.0);
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[1]), CvxMatrixXd::Zero(1, 3), 2.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[2]), CvxMatrixXd::Zero(3, 1), 2.0));
    for (std::size_t k = 3; k < outputPins.size(); ++k)
        EXPECT_TRUE(
            BlockTest::isOutput(block.output(outputPins[k]), CvxMatrixXd::Constant(3, 1, nan), 2.0))
            << outputPins[k];
}

// The mean of 1, 2, 3, 6 is 3, which gives -2, -1, 0, 3. The squares add up to 14, and 14 / 4 =
// 3.5. The single axis carries the whole variance, hence 100 twice.
TEST_F(MatrixPCATest, aSingleColumnIsItsOwnAxis)
{
    BlockTest::TestedBlock& block = analyse(matrix(4, 1, {1, 2, 3, 6}), 2.0);
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[0]), matrix(1, 1, {1}), 2.0));
    BlockTest::Match match;
    match.tolerance = 1e-15;
    EXPECT_TRUE(
        BlockTest::isOutput(block.output(outputPins[1]), matrix(4, 1, {-2, -1, 0, 3}), 2.0, match));
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[2]), matrix(1, 1, {3.5}), 2.0, match));
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[3]), matrix(1, 1, {100}), 2.0));
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[4]), matrix(1, 1, {100}), 2.0));
}

// A matrix without rows, or with one NaN or infinite element, silences all five pins and not just
// those the element would affect.
TEST_F(MatrixPCATest, emptyOrNonFiniteInputsGiveNothing)
{
    const CvxMatrixXd inputs[] = {CvxMatrixXd(0, 3), matrix(2, 2, {1, nan, 3, 4}),
                                  matrix(2, 2, {1, 2, INFINITY, 4})};
    for (const CvxMatrixXd& input : inputs)
    {
        BlockTest::TestedBlock& block = analyse(input, 2.0);
        for (const std::string& pin : outputPins)
            EXPECT_TRUE(BlockTest::isNoOutput(block.output(pin))) << pin;
        harness.destroy(block);
    }
}

// The second input has another shape. Its mean is 1 and its variance (1 + 1) / 2 = 1, and the 1x1
// result shows that nothing of the earlier two columns remains.
TEST_F(MatrixPCATest, eachPassAnalysesItsOwnInput)
{
    BlockTest::TestedBlock& block = analyse(matrix(3, 2, {1, 2, 3, 4, 5, 9}), 1.0);
    block.feed("input matrix", matrix(2, 1, {0, 2}), 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output(outputPins[2]), matrix(1, 1, {1}), 2.0));
}

} // namespace
