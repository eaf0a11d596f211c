// Centring, standardising, the norm of a rotation and sized matrices.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "MathInternalTestConstants.h"
#include "Weft/Blocks/MathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace MathInternalTest;
// The constant, not the C library's nan().
using MathInternalTest::nan;

// Checks blocks that centre or standardise columns, measure a rotation matrix, and build a zero
// matrix of a given size, along with the clamped arc cosine function. Most tests walk a table in
// which an empty optional or a false flag means that the pass must emit nothing. Some create a
// block per row, while the rotation shape test keeps one block for all rows, so its refused inputs
// follow passes that did emit.
class MatrixStatisticsBlocksTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

// Arguments outside -1 to 1 act as the nearer end, so 1.0000001, as rounding may produce, gives 0
// and not NaN. NaN itself gives pi, the same as the lower end.
TEST(ClampedAcosTest, clampsItsArgument)
{
    const double pi = 3.141592653589793;
    const struct
    {
        double x;
        double expected;
    } cases[] = {{-2, pi}, {-1, pi}, {1, 0}, {1.0000001, 0}, {0.5, 1.0471975511965979}, {nan, pi}};
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, clamped_acos(c.x)) << c.x;
}

// Each column is treated by itself: 1, 3, 5 has mean 3 and becomes -2, 0, 2. Standardising also
// divides by the deviation over n: for 1, 2, 3 the variance is 2 / 3, so the ends become -r and r,
// with r the square root of 1.5. A constant column divides zero by zero and becomes NaN while its
// neighbour stays correct; a single row makes every column constant. For both types the result
// comes out on the pin named "Covariance matrix".
TEST_F(MatrixStatisticsBlocksTest, centresAndStandardisesColumns)
{
    const double r = 1.224744871391589;
    const struct
    {
        const char* type;
        CvxMatrixXd in;
        std::optional<CvxMatrixXd> expected;
    } cases[] = {
        {"FilterMatrixCentering", matrix(3, 2, {1, 2, 3, 4, 5, 9}),
         matrix(3, 2, {-2, -3, 0, -1, 2, 4})},
        {"FilterMatrixCentering", matrix(1, 3, {1, -2, 5}), matrix(1, 3, {0, 0, 0})},
        {"FilterMatrixCentering", CvxMatrixXd(0, 2), std::nullopt},
        {"FilterMatrixStandardize", matrix(3, 1, {1, 2, 3}), matrix(3, 1, {-r, 0, r})},
        {"FilterMatrixStandardize", matrix(3, 2, {2, 1, 2, 2, 2, 3}),
         matrix(3, 2, {nan, -r, nan, 0, nan, r})},
        {"FilterMatrixStandardize", matrix(1, 2, {4, 5}), matrix(1, 2, {nan, nan})},
        {"FilterMatrixStandardize", CvxMatrixXd(), std::nullopt},
    };
    BlockTest::Match match;
    match.tolerance = 1e-15;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& block = harness.create(c.type);
        block.feed("matrix (var by col)", c.in, 4.5);
        harness.pass();
        if (c.expected)
        {
            EXPECT_TRUE(
                BlockTest::isOutput(block.output("Covariance matrix"), *c.expected, 4.5, match));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("Covariance matrix")));
        }
        harness.destroy(block);
    }
}

TEST_F(MatrixStatisticsBlocksTest, normMatchesTheReferenceRotations)
{
    BlockTest::Match match;
    match.tolerance = 1e-12;
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/MatrixNorm.table");
    ASSERT_EQ(10u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
        BlockTest::checkOracleCase(harness, c, {"rotMatrix"}, {"norm", "vector"}, match);
}

// What counts is having nine elements: 3x3, 1x9 and 9x1 are all read as the same rotation, while
// 2x2 and 3x4 emit nothing on either pin. For the quarter turn the norm is pi / 2 times the square
// root of 2, about 2.2214, and the vector is the z axis. The identity has no axis of its own, and
// gives norm 0 with the vector (1, 0, 0).
TEST_F(MatrixStatisticsBlocksTest, normReadsNineElementsInAnyShape)
{
    const CvxMatrixXd quarterTurnZ = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    BlockTest::Match match;
    match.tolerance = 1e-15;
    BlockTest::TestedBlock& block = harness.create("FilterMatrixNorm");
    const struct
    {
        CvxMatrixXd in;
        std::optional<double> norm;
        CvxMatrixXd vector;
    } cases[] = {
        {CvxMatrixXd::Identity(3, 3), 0.0, matrix(1, 3, {1, 0, 0})},
        {quarterTurnZ, 2.221441469079183, matrix(1, 3, {0, 0, 1})},
        {Eigen::Map<const CvxMatrixXd>(quarterTurnZ.data(), 1, 9), 2.221441469079183,
         matrix(1, 3, {0, 0, 1})},
        {Eigen::Map<const CvxMatrixXd>(quarterTurnZ.data(), 9, 1), 2.221441469079183,
         matrix(1, 3, {0, 0, 1})},
        {CvxMatrixXd::Identity(2, 2), std::nullopt, {}},
        {CvxMatrixXd::Zero(3, 4), std::nullopt, {}},
    };
    double time = 1.0;
    for (const auto& c : cases)
    {
        // The time rises before each feed, so every row has its own time and an output left from
        // an earlier pass would not match.
        block.feed("rotMatrix", c.in, ++time);
        harness.pass();
        if (c.norm)
        {
            EXPECT_TRUE(
                BlockTest::isOutput(block.output("norm"), matrix(1, 1, {*c.norm}), time, match));
            EXPECT_TRUE(BlockTest::isOutput(block.output("vector"), c.vector, time, match));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("norm")));
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("vector")));
        }
    }
}

// Counts come from the first element and are cut towards zero, so 2.9 gives 2 and {2, 7} gives 2.
// Negative, NaN and too large counts such as 3e9 become 0. A zero count still emits a matrix, for
// example 0x3, whereas an empty count matrix emits nothing.
TEST_F(MatrixStatisticsBlocksTest, sizeableTakesTruncatedCounts)
{
    const struct
    {
        CvxMatrixXd rows;
        CvxMatrixXd cols;
        Eigen::Index expectedRows;
        Eigen::Index expectedCols;
        bool emits;
    } cases[] = {
        {matrix(1, 1, {2.9}), matrix(1, 1, {3}), 2, 3, true},
        {matrix(1, 1, {-1}), matrix(1, 1, {3}), 0, 3, true},
        {matrix(1, 1, {nan}), matrix(1, 1, {2}), 0, 2, true},
        {matrix(1, 2, {2, 7}), matrix(2, 1, {1, 9}), 2, 1, true},
        {matrix(1, 1, {1}), matrix(1, 1, {3e9}), 1, 0, true},
        {CvxMatrixXd(), matrix(1, 1, {3}), 0, 0, false},
        {matrix(1, 1, {2}), CvxMatrixXd(1, 0), 0, 0, false},
    };
    for (const auto& c : cases)
    {
        BlockTest::TestedBlock& block = harness.create("FilterMatrixSizeable");
        block.feed("RowNb", c.rows, 3.0);
        block.feed("ColNb", c.cols, 4.0);
        harness.pass();
        if (c.emits)
        {
            // The expected time is that of RowNb, 3, and not the later 4 of ColNb.
            EXPECT_TRUE(BlockTest::isOutput(
                block.output("Matrix"), CvxMatrixXd::Zero(c.expectedRows, c.expectedCols), 3.0));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("Matrix")));
        }
        harness.destroy(block);
    }
}

// The row count is held over the first pass. The output still carries its time, 3, although the
// columns that complete the size arrive at 8.
TEST_F(MatrixStatisticsBlocksTest, sizeableHoldsRowsUntilColumnsCome)
{
    BlockTest::TestedBlock& block = harness.create("FilterMatrixSizeable");
    block.feed("RowNb", matrix(1, 1, {2}), 3.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("Matrix")));
    block.feed("ColNb", matrix(1, 1, {4}), 8.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("Matrix"), CvxMatrixXd::Zero(2, 4), 3.0));
}

} // namespace
