/*
 * Pins down when two matrices count as equal, since other checks on blocks rest on that answer. A
 * table covers the tolerant comparison with its special values, and separate tests cover its
 * message, the stricter comparison of bits and the helper that builds matrices.
 */
#include "BlockTest/MatrixCompare.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <limits>

namespace
{

using BlockTest::matrix;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// One table of pairs, each with its own rules and the expected answer. Most mismatches use the
// loose rules on purpose, to show that a tolerance does not excuse a NaN, a wrong infinity or
// another shape.
TEST(MatrixCompareTest, MatchesNaNInfinitiesZerosAndTolerances)
{
    BlockTest::Match exact;
    BlockTest::Match signed0;
    signed0.signOfZero = true;
    BlockTest::Match loose;
    // Holds absolutely or relatively. 1e6 and 1e6 + 1e-4 differ by 1e-4, far above 1e-9, but
    // relatively by only 1e-10, so they match. 0.5 and 0.5 + 1e-8 differ by 1e-8, relatively 2e-8,
    // and fail both ways.
    loose.tolerance = 1e-9;
    const struct
    {
        const char* name;
        CvxMatrixXd expected;
        CvxMatrixXd actual;
        BlockTest::Match match;
        bool matches;
    } cases[] = {
        {"NaN and NaN", matrix(1, 1, {NaN}), matrix(1, 1, {-NaN}), exact, true},
        {"NaN and a number", matrix(1, 1, {NaN}), matrix(1, 1, {1}), loose, false},
        {"a number and NaN", matrix(1, 1, {1}), matrix(1, 1, {NaN}), loose, false},
        {"equal infinities", matrix(1, 2, {Inf, -Inf}), matrix(1, 2, {Inf, -Inf}), exact, true},
        {"opposite infinities", matrix(1, 1, {Inf}), matrix(1, 1, {-Inf}), loose, false},
        {"an infinity and a number", matrix(1, 1, {Inf}), matrix(1, 1, {1e308}), loose, false},
        {"zeros of either sign", matrix(1, 1, {0.0}), matrix(1, 1, {-0.0}), exact, true},
        {"zeros when the sign counts", matrix(1, 1, {0.0}), matrix(1, 1, {-0.0}), signed0, false},
        {"shapes differ", matrix(1, 2, {1, 2}), matrix(2, 1, {1, 2}), loose, false},
        {"empty shapes differ", CvxMatrixXd(0, 3), CvxMatrixXd(3, 0), exact, false},
        {"one ulp apart", matrix(1, 1, {1.0}), matrix(1, 1, {1.0000000000000002}), exact, false},
        {"within an absolute tolerance", matrix(1, 1, {0.5}), matrix(1, 1, {0.5 + 1e-10}), loose,
         true},
        {"within a relative tolerance", matrix(1, 1, {1e6}), matrix(1, 1, {1e6 + 1e-4}), loose,
         true},
        {"beyond the tolerance", matrix(1, 1, {0.5}), matrix(1, 1, {0.5 + 1e-8}), loose, false},
    };
    // The comparison returns a result with a message; the cast reduces it to yes or no, so that an
    // expected mismatch is no failure.
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<bool>(BlockTest::matricesMatch(c.expected, c.actual, c.match)),
                  c.matches)
            << c.name;
}

TEST(MatrixCompareTest, NamesTheFirstDifferentElement)
{
    // Three elements agree and only the last differs, so the message has to give the position,
    // counted from zero, and both values.
    const ::testing::AssertionResult result =
        BlockTest::matricesMatch(matrix(2, 2, {1, 2, 3, 4}), matrix(2, 2, {1, 2, 3, 5}));
    EXPECT_NE(std::string(result.message()).find("element (1, 1) is 5, expected 4"),
              std::string::npos)
        << result.message();
}

// Unlike the default comparison, 0.0 and -0.0 differ here. Shapes count even without elements: 0 x
// 2 is not 2 x 0.
TEST(MatrixCompareTest, SameBitsTellsZerosApart)
{
    EXPECT_TRUE(BlockTest::sameBits(matrix(1, 2, {NaN, 1}), matrix(1, 2, {NaN, 1})));
    EXPECT_FALSE(BlockTest::sameBits(matrix(1, 1, {0.0}), matrix(1, 1, {-0.0})));
    EXPECT_FALSE(BlockTest::sameBits(CvxMatrixXd(0, 2), CvxMatrixXd(2, 0)));
    EXPECT_TRUE(BlockTest::sameBits(CvxMatrixXd(0, 2), CvxMatrixXd(0, 2)));
}

TEST(MatrixCompareTest, MatrixNeedsOneElementPerPlace)
{
    EXPECT_EQ(matrix(2, 1, {1, 2}), (CvxMatrixXd(2, 1) << 1, 2).finished());
    // Three elements for four places must be refused instead of leaving one place unset.
    EXPECT_THROW(matrix(2, 2, {1, 2, 3}), Poco::InvalidArgumentException);
}

} // namespace
