/*
 * Sets values through properties that carry a PositiveValidator and expects zero, negative numbers
 * and NaN to be refused with a fixed pair of messages, while the value stored before stays.
 */
#include "Weft/Core/PositiveValidator.h"
#include "Weft/Core/ValueProperty.h"
#include "WeftTest/ExpectFailure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Weft::Core::PositiveValidator;
using Weft::Core::ValueProperty;

TEST(PositiveValidatorTest, RefusedValuesLeaveTheOldOne)
{
    ValueProperty<double> timeout("Timeout (s)");
    timeout.set(1.0);
    timeout.setValidator(PositiveValidator<double>::validator());
    // NaN compares false with everything, so a check written as "value <= 0" would let it through.
    for (double refused : {0.0, -0.0, -1.0, std::nan(""), -std::numeric_limits<double>::infinity()})
    {
        SCOPED_TRACE(refused);
        WeftTest::expectFailure([&] { timeout.set(refused); }, "Bad data format",
                                "Must be a positive value");
        EXPECT_EQ(timeout.get(), 1.0);
    }
    timeout.set(1e-9);
    EXPECT_EQ(timeout.get(), 1e-9);

    ValueProperty<int> sleep("maxSleepMs");
    sleep.setValidator(PositiveValidator<int>::validator());
    WeftTest::expectFailure([&] { sleep.set(0); }, "Bad data format", "Must be a positive value");
    sleep.set(1);
    EXPECT_EQ(sleep.get(), 1);
}

} // namespace
