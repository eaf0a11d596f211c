// The shared inverse with its singularity test, called directly.
#include "BlockTest/MatrixCompare.h"
#include "Weft/Blocks/MatrixArithmetic.h"

#include <gtest/gtest.h>

namespace
{

using BlockTest::matrix;
using Weft::Blocks::tryInvertMatrix;

// Checks tryInvertMatrix through its two outcomes: false with the output untouched, or true with
// an inverse whose product with the input is the identity.
TEST(TryInvertMatrixTest, RefusesWhatCannotBeInvertedAndLeavesOutAlone)
{
    const struct
    {
        const char* name;
        CvxMatrixXd a;
    } refused[] = {
        {"notSquare", matrix(2, 3, {1, 0, 0, 0, 1, 0})},
        {"twoEqualRows", matrix(3, 3, {1, 2, 3, 1, 2, 3, 0, 1, 4})},
        {"zero", matrix(2, 2, {0, 0, 0, 0})},
    };
    for (const auto& c : refused)
    {
        // No input is 1 by 2, so a resize shows up as well as an overwritten 7 or 8.
        CvxMatrixXd out = matrix(1, 2, {7, 8});
        EXPECT_FALSE(tryInvertMatrix(c.a, out)) << c.name;
        EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 2, {7, 8}), out)) << c.name;
    }
}

TEST(TryInvertMatrixTest, InvertsARegularMatrixIntoOutOfItsShape)
{
    // Needs a row exchange: the first pivot is 0.
    const CvxMatrixXd a = matrix(3, 3, {0, 2, 1, 1, 1, 0, 3, 0, 1});
    CvxMatrixXd out;
    // Fatal on failure, since the product below needs a filled 3 by 3 result. The determinant is
    // -5, so an inverse exists.
    ASSERT_TRUE(tryInvertMatrix(a, out));
    BlockTest::Match match;
    match.tolerance = 1e-14;
    EXPECT_TRUE(BlockTest::matricesMatch(Eigen::MatrixXd::Identity(3, 3), a * out, match));
}

} // namespace
