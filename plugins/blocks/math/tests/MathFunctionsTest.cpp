/*
 * Checks clamped_acos against known results for arguments inside [-1, 1], beyond both ends,
 * infinite and NaN.
 */
#include "Weft/Blocks/MathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(MathFunctionsTest, ClampedAcosClampsItsArgument)
{
    const double pi = 4.0 * std::atan(1.0);
    // NaN is expected to land on the lower end, like -2.0, so a clamp that lets it through fails
    // here.
    const struct
    {
        double x;
        double expected;
    } cases[] = {
        {-2.0, pi},
        {-1.0, pi},
        {std::numeric_limits<double>::quiet_NaN(), pi},
        {-std::numeric_limits<double>::infinity(), pi},
        {0.5, 1.0471975511965979},
        {0.0, pi / 2},
        {1.0, 0.0},
        {1.0000001, 0.0},
        {std::numeric_limits<double>::infinity(), 0.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(clamped_acos(c.x), c.expected) << c.x;
}

} // namespace
