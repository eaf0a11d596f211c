// The fixed-point blocks: scaling, rounding, precision and the overflow
// flags, with their properties set as flow files store them.
#include "BlockTest/BlockHarness.h"
#include "MathInternalTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace MathInternalTest;
// The constant, not the C library's nan().
using MathInternalTest::nan;

// What the fixed-point block is expected to give for NaN and for values beyond the int32 range, as
// well as for this number itself.
const double int32Min = -2147483648.0;

// One row of a test table: a block type, its settings, a single input matrix and the outputs to
// check.
struct Case
{
    const char* type;
    // Name and value pairs, set in this order; an empty list tests the block's defaults.
    std::vector<std::pair<const char*, const char*>> properties;
    CvxMatrixXd in;
    // Output pin to the value it must flush.
    std::map<std::string, CvxMatrixXd> expected;
};

// Shares one harness within a test and runs tables of cases on it.
class FixedPointBlocksTest : public ::testing::Test
{
protected:
    // Creates a new block for each case, so no property or kept factor carries over from the case
    // before.
    void run(const std::vector<Case>& cases)
    {
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const Case& c = cases[i];
            // Puts the block type and the index into failure messages, since all cases share the
            // same assertion.
            SCOPED_TRACE(std::string(c.type) + " case " + std::to_string(i));
            BlockTest::TestedBlock& block = harness.create(c.type);
            for (const auto& property : c.properties)
                block.set(property.first, property.second);
            // The time 6.0 is fed here and expected again below, so each case also checks that the
            // input's time reaches the outputs.
            block.feed("in", c.in, 6.0);
            harness.pass();
            BlockTest::Match match;
            // Allows for rounding error and little else; results such as 0.123457 need not match
            // to the last bit.
            match.tolerance = 1e-15;
            for (const auto& output : c.expected)
                EXPECT_TRUE(
                    BlockTest::isOutput(block.output(output.first), output.second, 6.0, match))
                    << output.first;
            harness.destroy(block);
        }
    }

    // The three outputs of FilterCWiseSetPrecision.
    static std::map<std::string, CvxMatrixXd> precision(const CvxMatrixXd& precised,
                                                        const CvxMatrixXd& intOverflow,
                                                        const CvxMatrixXd& uintOverflow)
    {
        // The keys are the pin names, so the argument order here decides which matrix is compared
        // with which pin.
        return {
            {"Precised", precised}, {"IntOverflow", intOverflow}, {"UIntOverflow", uintOverflow}};
    }

    // The name carries the plug-in's version and has to change along with it.
    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

// Checks both directions in both modes, including halves, NaN and the int32 limits.
TEST_F(FixedPointBlocksTest, scalesByPowersOfTenOrTwo)
{
    const char* fixed = "FilterCWiseToFixedPoint";
    const char* floating = "FilterCWiseToFloatingPoint";
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. With binary shift 31 the
    // factor is 2147483648: 1 lands one past the int32 maximum and gives the minimum, while -1
    // reaches the minimum exactly. -2147483648.4 rounds back into range, unlike 3e9. Toward
    // floating point nothing is rounded: 40 / 16 is 2.5, and NaN passes through.
    run({
        {fixed,
         {{"Shift", "2"}},
         matrix(1, 2, {1.25, -1.25}),
         {{"out", matrix(1, 2, {125, -125})}}},
        {fixed, {}, matrix(1, 4, {2.5, -2.5, 0.49, -0.0}), {{"out", matrix(1, 4, {3, -3, 0, 0})}}},
        {fixed,
         {},
         matrix(1, 3, {3e9, nan, -2147483648.4}),
         {{"out", matrix(1, 3, {int32Min, int32Min, int32Min})}}},
        {fixed, {{"Mode", "1"}, {"Shift", "4"}}, matrix(1, 1, {0.1}), {{"out", matrix(1, 1, {2})}}},
        {fixed,
         {{"Mode", "1"}, {"Shift", "31"}},
         matrix(2, 1, {1, -1}),
         {{"out", matrix(2, 1, {int32Min, int32Min})}}},
        {floating,
         {{"Mode", "1"}, {"Shift", "4"}},
         matrix(1, 1, {40}),
         {{"out", matrix(1, 1, {2.5})}}},
        {floating,
         {{"Mode", "1"}, {"Shift", "40"}},
         matrix(1, 1, {1099511627776.0}),
         {{"out", matrix(1, 1, {1})}}},
        {floating, {{"Shift", "3"}}, matrix(1, 1, {1500}), {{"out", matrix(1, 1, {1.5})}}},
        {floating, {}, matrix(1, 3, {1.5, -2, nan}), {{"out", matrix(1, 3, {1.5, -2, nan})}}},
    });
}

// Checks the rounded value together with both overflow flags, which are set per element and don't
// alter the value.
TEST_F(FixedPointBlocksTest, setPrecisionRoundsAndFlagsIntegerOverflow)
{
    const char* type = "FilterCWiseSetPrecision";
    // By default, 2147483648 is too large for signed 32 bits but fits unsigned, 4294967296 fits
    // neither, and -1 fails just the unsigned test. The flags follow the whole part of the rounded
    // value: with 8 signed bits, 127.5 rounded to 128 is flagged, yet 127.9 kept at one decimal is
    // not. Likewise -0.5 is flagged as unsigned overflow only once it is rounded to -1. Binary
    // precision 3 works in eighths, so 0.3 becomes 0.25. A precision of 400 is beyond the range of
    // double and is expected to give NaN with both flags set.
    run({
        {type,
         {},
         matrix(1, 4, {0.1234567, 2147483648.0, 4294967296.0, -1}),
         precision(matrix(1, 4, {0.123457, 2147483648.0, 4294967296.0, -1}),
                   matrix(1, 4, {0, 1, 1, 0}), matrix(1, 4, {0, 0, 1, 1}))},
        {type,
         {{"FloatPrecision", "0"}},
         matrix(1, 2, {-0.5, 0.49}),
         precision(matrix(1, 2, {-1, 0}), matrix(1, 2, {0, 0}), matrix(1, 2, {1, 0}))},
        {type,
         {},
         matrix(1, 1, {-0.5}),
         precision(matrix(1, 1, {-0.5}), matrix(1, 1, {0}), matrix(1, 1, {0}))},
        {type,
         {{"FloatMode", "1"}, {"FloatPrecision", "3"}},
         matrix(1, 1, {0.3}),
         precision(matrix(1, 1, {0.25}), matrix(1, 1, {0}), matrix(1, 1, {0}))},
        {type,
         {{"SignedIntMaxBinarySize", "8"}, {"FloatPrecision", "0"}},
         matrix(1, 4, {127.4, 127.5, -128.4, -128.5}),
         precision(matrix(1, 4, {127, 128, -128, -129}), matrix(1, 4, {0, 1, 0, 1}),
                   matrix(1, 4, {0, 0, 1, 1}))},
        {type,
         {{"SignedIntMaxBinarySize", "8"}, {"FloatPrecision", "1"}},
         matrix(1, 1, {127.9}),
         precision(matrix(1, 1, {127.9}), matrix(1, 1, {0}), matrix(1, 1, {0}))},
        {type,
         {{"UnsignedIntMaxBinarySize", "0"}},
         matrix(1, 4, {1, 0.5, 0, -0.2}),
         precision(matrix(1, 4, {1, 0.5, 0, -0.2}), matrix(1, 4, {0, 0, 0, 0}),
                   matrix(1, 4, {1, 0, 0, 0}))},
        {type,
         {},
         matrix(1, 1, {nan}),
         precision(matrix(1, 1, {nan}), matrix(1, 1, {1}), matrix(1, 1, {1}))},
        {type,
         {{"FloatPrecision", "400"}},
         matrix(1, 3, {0, 1, -1}),
         precision(matrix(1, 3, {nan, nan, nan}), matrix(1, 3, {1, 1, 1}),
                   matrix(1, 3, {1, 1, 1}))},
    });
}

// An input without elements must leave every output pin silent, rather than flush an empty matrix.
TEST_F(FixedPointBlocksTest, emptyInputsGiveNoOutput)
{
    const std::vector<std::pair<const char*, std::vector<const char*>>> blocks = {
        {"FilterCWiseToFixedPoint", {"out"}},
        {"FilterCWiseToFloatingPoint", {"out"}},
        {"FilterCWiseSetPrecision", {"Precised", "IntOverflow", "UIntOverflow"}},
    };
    for (const auto& [type, pins] : blocks)
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        // No rows but two columns: the matrix is empty although one dimension is not 0.
        block.feed("in", CvxMatrixXd(0, 2), 1.0);
        harness.pass();
        for (const char* pin : pins)
            EXPECT_TRUE(BlockTest::isNoOutput(block.output(pin))) << pin;
        harness.destroy(block);
    }
}

// Uses one block for both widths, so a limit left over from the narrower one would show.
TEST_F(FixedPointBlocksTest, unsignedWidthRestoresItsLimit)
{
    BlockTest::TestedBlock& block = harness.create("FilterCWiseSetPrecision");
    const CvxMatrixXd largest = matrix(1, 1, {4294967295.0});
    // The fed value is 2^32 - 1: too large for 31 bits, just fitting in 32. The narrow width has
    // to come first, as the point is that the limit rises again.
    for (const auto& [width, flag] : {std::make_pair("31", 1.0), std::make_pair("32", 0.0)})
    {
        block.set("UnsignedIntMaxBinarySize", width);
        block.feed("in", largest, 1.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("UIntOverflow"), matrix(1, 1, {flag}), 1.0))
            << width;
    }
}

// A refused property value must leave both the stored text and the numbers derived from it as they
// were.
TEST_F(FixedPointBlocksTest, refusedValuesKeepTheFactorsAndLimits)
{
    BlockTest::TestedBlock& precision = harness.create("FilterCWiseSetPrecision", "precision");
    BlockTest::expectFailure([&] { precision.set("FloatPrecision", "1000000001"); }, "Out of range",
                             "1000000001 does not fit in [0;1000000000], (step : 1)");
    BlockTest::expectFailure([&] { precision.set("SignedIntMaxBinarySize", "33"); }, "Out of range",
                             "33 does not fit in [1;32], (step : 1)");
    BlockTest::expectFailure([&] { precision.set("SignedIntMaxBinarySize", "0"); }, "Out of range",
                             "0 does not fit in [1;32], (step : 1)");
    BlockTest::expectFailure([&] { precision.set("FloatMode", "2"); }, "Out of range", "");
    // Both properties still read as their defaults after the refusals.
    EXPECT_EQ("6", precision.get("FloatPrecision"));
    EXPECT_EQ("32", precision.get("SignedIntMaxBinarySize"));
    // The behaviour is checked as well: six decimals still turn 0.1234567 into 0.123457, and
    // 2147483648 still exceeds the signed 32-bit limit.
    precision.feed("in", matrix(1, 2, {0.1234567, 2147483648.0}), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(precision.output("Precised"),
                                    matrix(1, 2, {0.123457, 2147483648.0}), 1.0));
    EXPECT_TRUE(BlockTest::isOutput(precision.output("IntOverflow"), matrix(1, 2, {0, 1}), 1.0));

    BlockTest::TestedBlock& fixed = harness.create("FilterCWiseToFixedPoint", "fixed");
    // A shift other than the default makes the kept factor visible: 0.25 times 10 is 2.5 and
    // rounds to 3, while a factor of 1 or 0.1 would give 0.
    fixed.set("Shift", "1");
    BlockTest::expectFailure([&] { fixed.set("Shift", "-1"); }, "Out of range",
                             "-1 does not fit in [0;1000000000], (step : 1)");
    fixed.feed("in", matrix(1, 1, {0.25}), 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(fixed.output("out"), matrix(1, 1, {3}), 2.0));
}

} // namespace
