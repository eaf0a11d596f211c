// Inverse, determinant, product and pseudo-inverse against numpy, and the
// Moore-Penrose identities on rank-deficient inputs.
#include "ArithmeticTestSupport.h"

#include "BlockTest/OracleTable.h"

#include <random>

namespace
{

using namespace ArithmeticTest;
using EigenMatrix = Eigen::MatrixXd;

// Feeds each table row whose type is listed to a block of that type and compares what it sends
// with the stored result. Pin names come from pinsOf, so a listed type must have an entry there.
void checkTable(const std::string& plugin, const std::vector<std::string>& types)
{
    // ORACLE_DIR must expand to a string literal, which the compiler joins to the file name.
    const std::vector<BlockTest::OracleCase> cases =
        BlockTest::readOracleTable(ORACLE_DIR "/Arithmetic.table");
    BlockTest::BlockHarness harness(plugin);
    BlockTest::Match match;
    match.tolerance = 1e-9;
    int checked = 0;
    for (const BlockTest::OracleCase& c : cases)
    {
        if (std::find(types.begin(), types.end(), c.type) == types.end())
            continue;
        const Pins& pins = pinsOf(c.type);
        BlockTest::checkOracleCase(harness, c, pins.inputs, {pins.output}, match);
        ++checked;
    }
    // A misspelt type or an empty table would otherwise pass without checking anything.
    EXPECT_GT(checked, 0);
}

TEST(ArithmeticOracleTest, InternalBlocksMatchNumpy)
{
    checkTable(InternalPlugin, {"FilterMatrixInv", "FilterMatrixInverse", "FilterMatrixDet",
                                "FilterMatrixDeterminant", "FilterMatrixProduct",
                                "FilterMatrixMult", "FilterMatrixPseudoInv"});
}

TEST(ArithmeticOracleTest, PublicPseudoInverseMatchesNumpy)
{
    checkTable(PublicPlugin, {"FilterMatrixPseudoInverse"});
}

// A = X.Y with X rows x rank and Y rank x cols of small integers: the rank is
// exact and the dropped singular values are far below the cut-off.
EigenMatrix rankDeficient(std::mt19937& random, Eigen::Index rows, Eigen::Index cols,
                          Eigen::Index rank)
{
    std::uniform_int_distribution<int> element(-3, 3);
    // Converting to EigenMatrix draws each element once and stores it; an unevaluated expression
    // would draw again whenever an element is read.
    auto integers = [&](Eigen::Index r, Eigen::Index c) {
        return EigenMatrix(EigenMatrix::NullaryExpr(r, c, [&] { return double(element(random)); }));
    };
    return integers(rows, rank) * integers(rank, cols);
}

::testing::AssertionResult nearScaled(const EigenMatrix& expected, const EigenMatrix& actual)
{
    // Relative for large matrices, absolute for small ones: if the largest expected element is 200
    // the limit is 2e-7, if it is 0.01 the limit stays 1e-9. Both matrices must have the same
    // shape, which the caller ensures.
    const double scale = std::max(1.0, expected.cwiseAbs().maxCoeff());
    const double difference = (expected - actual).cwiseAbs().maxCoeff();
    if (difference <= 1e-9 * scale)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "differs by " << difference;
}

void checkMoorePenrose(const std::string& plugin, const std::string& type)
{
    struct Shape
    {
        Eigen::Index rows, cols, rank;
    };
    // Tall, wide and square shapes, each with a rank below both dimensions, so that some singular
    // values have to be dropped rather than inverted.
    const std::vector<Shape> shapes{{6, 4, 2}, {4, 6, 2}, {9, 5, 3}, {5, 9, 1}, {7, 7, 4}};
    // A fixed seed, restarted on each call, hands both block types the same matrices.
    std::mt19937 random(65);
    BlockTest::BlockHarness harness(plugin);
    for (const Shape& shape : shapes)
        for (int repeat = 0; repeat < 3; ++repeat)
        {
            SCOPED_TRACE(std::to_string(shape.rows) + "x" + std::to_string(shape.cols) +
                         " of rank " + std::to_string(shape.rank));
            const EigenMatrix a = rankDeficient(random, shape.rows, shape.cols, shape.rank);
            const std::optional<CvxMatrixXd> sent = runOnce(harness, type, {a});
            ASSERT_TRUE(sent);
            const EigenMatrix p = *sent;
            // The products below need these sizes; the ASSERT forms leave the function before
            // Eigen meets a mismatch.
            ASSERT_EQ(p.rows(), a.cols());
            ASSERT_EQ(p.cols(), a.rows());
            // Together these four identities hold for exactly one matrix, so no reference result
            // is needed.
            EXPECT_TRUE(nearScaled(a, a * p * a));
            EXPECT_TRUE(nearScaled(p, p * a * p));
            EXPECT_TRUE(nearScaled((a * p).transpose(), a * p));
            EXPECT_TRUE(nearScaled((p * a).transpose(), p * a));
        }
}

TEST(ArithmeticOracleTest, PseudoInversesMeetTheMoorePenroseIdentities)
{
    checkMoorePenrose(InternalPlugin, "FilterMatrixPseudoInv");
    checkMoorePenrose(PublicPlugin, "FilterMatrixPseudoInverse");
}

} // namespace
