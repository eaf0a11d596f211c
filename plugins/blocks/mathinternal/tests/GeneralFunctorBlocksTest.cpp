// The functor blocks of the internal maths plug-in, one pass per case: the
// exact results of the logic, bit, reduction, generator and sort functors.
#include "BlockTest/BlockHarness.h"
#include "MathInternalTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace MathInternalTest;
// The constant, not the C library's nan().
using MathInternalTest::nan;

// Checks functor blocks by feeding matrices through a test harness and comparing what one pass
// emits with values worked out by hand. Most tests hand a table of FunctorCase rows to run, which
// builds a new block for each row, so no state passes between rows. The random block has no fixed
// result, so its test drives the harness directly over two passes and checks range, shape and time
// instead. Matrix literals list their elements row by row, which matters when reading the row,
// column and sort expectations.
const double inf = INFINITY;

// One row of a table: the block type, the pins to feed before a single pass, and the pin to check.
// A type may appear in several rows, so it does not identify a row by itself.
struct FunctorCase
{
    const char* type;
    // Fed in this order, the first at time 3, the next at time 4.
    std::vector<std::pair<const char*, CvxMatrixXd>> inputs;
    const char* output;
    // Empty shape with noOutput: nothing is pushed.
    CvxMatrixXd expected;
    bool noOutput = false;
};

class GeneralFunctorBlocksTest : public ::testing::Test
{
protected:
    // Builds, feeds, runs and destroys one block per row. The expected time is fixed at 3.0, so a
    // block with two inputs must stamp its output with the time of the first pin listed; listing
    // arrayB before arrayA would change what is checked.
    void run(const std::vector<FunctorCase>& cases)
    {
        for (const FunctorCase& c : cases)
        {
            SCOPED_TRACE(c.type);
            BlockTest::TestedBlock& block = harness.create(c.type);
            double time = 3.0;
            for (const auto& input : c.inputs)
                block.feed(input.first, input.second, time++);
            // All inputs are fed before this one pass, so a block with two inputs sees both of
            // them together.
            harness.pass();
            BlockTest::Match match;
            // Makes 0 and -0.0 differ. The FilterCWiseNeg row needs this, as negating 0 must give
            // -0.0 and a plain comparison would accept either.
            match.signOfZero = true;
            match.tolerance = 1e-15;
            if (c.noOutput)
            {
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(c.output)));
            }
            else
            {
                EXPECT_TRUE(BlockTest::isOutput(block.output(c.output), c.expected, 3.0, match));
            }
            // The reference must not be used after this, so the output is checked first.
            harness.destroy(block);
        }
    }

    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

// An element counts as true when it differs from zero. NaN differs from zero and -0.0 does not, so
// in arrayA {nan, 0, -0.0, 2} reads as true, false, false, true. Xor compares truth and not value:
// 3 and -1 are both true and give 0.
TEST_F(GeneralFunctorBlocksTest, logicTreatsNanAsTrueAndNegativeZeroAsFalse)
{
    const CvxMatrixXd a = matrix(1, 4, {nan, 0, -0.0, 2});
    const CvxMatrixXd b = matrix(1, 4, {1, 1, 0, 0});
    run({
        {"FilterCWiseAnd", {{"arrayA", a}, {"arrayB", b}}, "arrayOut", matrix(1, 4, {1, 0, 0, 0})},
        {"FilterCWiseOr", {{"arrayA", a}, {"arrayB", b}}, "arrayOut", matrix(1, 4, {1, 1, 0, 1})},
        {"FilterCWiseNand", {{"arrayA", a}, {"arrayB", b}}, "arrayOut", matrix(1, 4, {0, 1, 1, 1})},
        {"FilterCWiseNor", {{"arrayA", a}, {"arrayB", b}}, "arrayOut", matrix(1, 4, {0, 0, 1, 0})},
        {"FilterCWiseXor",
         {{"arrayA", matrix(1, 3, {0, 2, 3})}, {"arrayB", matrix(1, 3, {0, 0, -1})}},
         "arrayOut",
         matrix(1, 3, {0, 1, 0})},
        {"FilterCWiseXnor",
         {{"arrayA", matrix(1, 3, {0, 2, 3})}, {"arrayB", matrix(1, 3, {0, 0, -1})}},
         "arrayOut",
         matrix(1, 3, {1, 0, 1})},
        {"FilterCWiseNot",
         {{"arrayIn", matrix(1, 3, {nan, -0.0, 2})}},
         "arrayOut",
         matrix(1, 3, {0, 1, 0})},
        {"FilterCWiseNeg",
         {{"arrayIn", matrix(1, 3, {0, -2.5, inf})}},
         "arrayOut",
         matrix(1, 3, {-0.0, 2.5, -inf})},
    });
}

// Operands are cut towards zero to signed 32-bit integers: 6.7 and 3.2 become 6 and 3, and 6 & 3
// is 2. NaN and values out of range, such as 3e9, become -2147483648. Shift counts use their low
// five bits, so 40 shifts by 8 and turns 1 into 256, while -1 shifts by 31. Right shifts keep the
// sign, so -8 by 1 is -4. FilterCWiseBitNot keeps the low byte of the result: 1.9 becomes 1 and
// gives 254.
TEST_F(GeneralFunctorBlocksTest, bitOperationsWorkOnTruncated32BitPatterns)
{
    // Turns two lists into the arrayA and arrayB inputs, each a single row as long as its list.
    const auto pair = [](std::initializer_list<double> a, std::initializer_list<double> b)
    {
        return std::vector<std::pair<const char*, CvxMatrixXd>>{
            {"arrayA", matrix(1, int(a.size()), a)}, {"arrayB", matrix(1, int(b.size()), b)}};
    };
    run({
        {"FilterCWiseBitAnd", pair({6.7, nan, -1}, {3.2, -1, 3e9}), "arrayOut",
         matrix(1, 3, {2, -2147483648.0, -2147483648.0})},
        {"FilterCWiseBitOr", pair({-1.5, 2147483647.9}, {4, 0}), "arrayOut",
         matrix(1, 2, {-1, 2147483647})},
        {"FilterCWiseBitXor", pair({5, -2147483649.0}, {3, 0}), "arrayOut",
         matrix(1, 2, {6, -2147483648.0})},
        {"FilterCWiseBitLeftShift", pair({1, 1, 3, 1, 5}, {31, 32, -1, 40, nan}), "arrayOut",
         matrix(1, 5, {-2147483648.0, 1, -2147483648.0, 256, 5})},
        {"FilterCWiseBitRightShift", pair({-8, -1, -1, 16, 16}, {1, 40, 31, -1, 33}), "arrayOut",
         matrix(1, 5, {-4, -1, -1, 0, 8})},
        {"FilterCWiseBitNot",
         {{"arrayIn", matrix(1, 8, {0, 255, 256, -1, 1.9, 3e9, nan, -0.5})}},
         "arrayOut",
         matrix(1, 8, {255, 0, 255, 0, 254, 255, 255, 255})},
    });
}

// Column reductions give one row and row reductions give one column. In mixed the columns are {1,
// 0} and {2, 3}, so FilterColWiseAll gives {0, 1}; the rows are {1, 2} and {0, 3}, so
// FilterRowWiseAll gives {1, 0}. The squared norm of values is 4 + 9 + 16 + 0.25 = 29.25. A matrix
// without rows emits nothing, although "all" of no elements could be taken as true.
TEST_F(GeneralFunctorBlocksTest, reductionsOverTheWholeMatrixRowsAndColumns)
{
    const CvxMatrixXd mixed = matrix(2, 2, {1, 2, 0, 3});
    const CvxMatrixXd values = matrix(2, 2, {2, 3, 4, 0.5});
    const CvxMatrixXd norms = matrix(2, 2, {3, 0, 4, 5});
    run({
        {"FilterCWiseAll", {{"arrayIn", mixed}}, "arrayOut", matrix(1, 1, {0})},
        {"FilterArrayAll", {{"arrayIn", mixed}}, "arrayOut", matrix(1, 1, {0})},
        {"FilterCWiseAll", {{"arrayIn", matrix(1, 2, {nan, -1})}}, "arrayOut", matrix(1, 1, {1})},
        {"FilterCWiseAny", {{"arrayIn", mixed}}, "arrayOut", matrix(1, 1, {1})},
        {"FilterArrayAny", {{"arrayIn", matrix(1, 2, {0, -0.0})}}, "arrayOut", matrix(1, 1, {0})},
        {"FilterColWiseAll", {{"arrayIn", mixed}}, "arrayOut", matrix(1, 2, {0, 1})},
        {"FilterColWiseAny",
         {{"arrayIn", matrix(2, 2, {0, 0, 0, nan})}},
         "arrayOut",
         matrix(1, 2, {0, 1})},
        {"FilterRowWiseAll", {{"arrayIn", mixed}}, "arrayOut", matrix(2, 1, {1, 0})},
        {"FilterRowWiseAny",
         {{"arrayIn", matrix(2, 2, {0, 0, 0, 5})}},
         "arrayOut",
         matrix(2, 1, {0, 1})},
        {"FilterArrayProduct", {{"arrayIn", values}}, "arrayOut", matrix(1, 1, {12})},
        {"FilterMatrixSqrNorm", {{"arrayIn", values}}, "arrayOut", matrix(1, 1, {29.25})},
        {"FilterColWiseNorm", {{"arrayIn", norms}}, "arrayOut", matrix(1, 2, {5, 5})},
        {"FilterColWiseSqrNorm", {{"arrayIn", norms}}, "arrayOut", matrix(1, 2, {25, 25})},
        {"FilterRowWiseNorm", {{"arrayIn", norms}}, "arrayOut", matrix(2, 1, {3, std::sqrt(41)})},
        {"FilterRowWiseSqrNorm", {{"arrayIn", norms}}, "arrayOut", matrix(2, 1, {9, 41})},
        {"FilterCWiseAll", {{"arrayIn", CvxMatrixXd(0, 3)}}, "arrayOut", {}, true},
    });
}

// The identity also fills a matrix that is not square, with ones on the main diagonal.
// FilterArraySetConstant reads the first element of Parameter, here 7, and ignores the rest; an
// empty Parameter has no such element, so nothing is emitted.
TEST_F(GeneralFunctorBlocksTest, generatorsTakeOnlyTheShapeOfTheirInput)
{
    run({
        {"FilterArraySetIdentity",
         {{"arrayIn", matrix(2, 3, {9, 9, 9, 9, 9, 9})}},
         "arrayOut",
         matrix(2, 3, {1, 0, 0, 0, 1, 0})},
        {"FilterArraySetConstant",
         {{"Input", matrix(2, 2, {1, 2, 3, 4})}, {"Parameter", matrix(2, 2, {7, 8, 9, 10})}},
         "Output",
         matrix(2, 2, {7, 7, 7, 7})},
        {"FilterArraySetConstant",
         {{"Input", matrix(1, 2, {1, 2})}, {"Parameter", CvxMatrixXd()}},
         "Output",
         {},
         true},
    });
}

// The inputs hold NaN and then infinity, so a value leaking from input to output would fail the
// range check, as NaN fails both comparisons.
TEST_F(GeneralFunctorBlocksTest, randomFillsTheInputShapeWithinMinusOneAndOne)
{
    BlockTest::TestedBlock& block = harness.create("FilterArraySetRandom");
    block.feed("arrayIn", CvxMatrixXd::Constant(3, 2, nan), 3.0);
    harness.pass();
    block.feed("arrayIn", CvxMatrixXd::Constant(3, 2, inf), 4.0);
    harness.pass();
    const auto& outputs = block.outputs("arrayOut");
    ASSERT_EQ(2u, outputs.size());
    for (const BlockTest::PassOutput& output : outputs)
    {
        ASSERT_TRUE(output.has_value());
        // The shape is asserted on each output before the two are compared below, since Eigen
        // needs equal sizes to compare matrices.
        ASSERT_EQ(3, output->value.rows());
        ASSERT_EQ(2, output->value.cols());
        for (Eigen::Index i = 0; i < output->value.size(); ++i)
        {
            EXPECT_GE(output->value.data()[i], -1.0);
            EXPECT_LE(output->value.data()[i], 1.0);
        }
    }
    EXPECT_EQ(3.0, outputs[0]->time);
    EXPECT_EQ(4.0, outputs[1]->time);
    // The same block must draw new numbers on its second pass.
    EXPECT_NE(outputs[0]->value, outputs[1]->value);
}

// The sorted values fill the matrix row by row, so {5, 1, 4 / 2, 6, 3} becomes {1, 2, 3 / 4, 5,
// 6}. NaN goes last in both directions, so the descending result is not the ascending one
// reversed. Infinities are ordered as ordinary values and stay ahead of NaN.
TEST_F(GeneralFunctorBlocksTest, sortsKeepTheShapeAndPutNanLast)
{
    const CvxMatrixXd plain = matrix(2, 3, {5, 1, 4, 2, 6, 3});
    const CvxMatrixXd withNan = matrix(2, 3, {5, nan, 4, 2, 6, 3});
    run({
        {"FilterArrayAscendingSort",
         {{"Input", plain}},
         "Output",
         matrix(2, 3, {1, 2, 3, 4, 5, 6})},
        {"FilterArrayDescendingSort",
         {{"Input", plain}},
         "Output",
         matrix(2, 3, {6, 5, 4, 3, 2, 1})},
        {"FilterArrayAscendingSort",
         {{"Input", withNan}},
         "Output",
         matrix(2, 3, {2, 3, 4, 5, 6, nan})},
        {"FilterArrayDescendingSort",
         {{"Input", withNan}},
         "Output",
         matrix(2, 3, {6, 5, 4, 3, 2, nan})},
        {"FilterArrayAscendingSort",
         {{"Input", matrix(1, 4, {nan, inf, nan, -inf})}},
         "Output",
         matrix(1, 4, {-inf, inf, nan, nan})},
    });
}

// The exponential of a zero matrix is the identity. One infinite element turns the whole result
// into NaN, including the places where the input is zero. Matrices that are not square, or are
// empty, emit nothing.
TEST_F(GeneralFunctorBlocksTest, matrixExponentialOfSpecialMatrices)
{
    run({
        {"FilterMatrixExp",
         {{"Input", CvxMatrixXd::Zero(2, 2)}},
         "Output",
         CvxMatrixXd::Identity(2, 2)},
        {"FilterMatrixExp", {{"Input", matrix(1, 1, {-0.0})}}, "Output", matrix(1, 1, {1})},
        {"FilterMatrixExp",
         {{"Input", matrix(2, 2, {inf, 0, 0, 1})}},
         "Output",
         CvxMatrixXd::Constant(2, 2, nan)},
        {"FilterMatrixExp", {{"Input", matrix(1, 1, {nan})}}, "Output", matrix(1, 1, {nan})},
        {"FilterMatrixExp", {{"Input", CvxMatrixXd::Zero(2, 3)}}, "Output", {}, true},
        {"FilterMatrixExp", {{"Input", CvxMatrixXd()}}, "Output", {}, true},
    });
}

} // namespace
