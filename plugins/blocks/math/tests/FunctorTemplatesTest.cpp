// The functor block templates, through leaves on test functors in a plug-in
// loaded like a real one. Each table is a list of cases; a case is a list of
// passes, each with the values fed before it and the output it must flush.
#include "BlockTest/BlockHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using BlockTest::matrix;
using BlockTest::PassOutput;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
// Holds no sample, so run() reads it as "this pass must give no output".
const PassOutput none;

// One value put into the named input pin, with the time it carries. Where two inputs get different
// times, the expected output shows which of them the block passes on.
struct Feed
{
    const char* pin;
    CvxMatrixXd value;
    double time;
};

// The feeds go in together before a single pass of the harness. An empty list still runs the pass,
// which shows what a block does when nothing new has come.
struct Pass
{
    std::vector<Feed> feeds;
    PassOutput expected;
};

// The passes of a case run in order on the same block, so a value held or dropped in one pass
// shows in the next. The name appears in the failure message.
struct Case
{
    const char* name;
    const char* type;
    std::vector<Pass> passes;
    // Input pins cut off before the first pass; most cases leave this out and keep the pins
    // linked.
    std::vector<const char*> unlinked = {};
};

// The expected output of a pass. The arguments are value first, then time, the reverse of the
// order in which Sample is filled.
PassOutput out(const CvxMatrixXd& value, double time)
{
    return BlockTest::Sample{time, value};
}

// Plays a table of cases against the plug-in. The output pin's name is a parameter because some
// templates call it "arrayOut" and others "Output"; all blocks of one table must share it.
void run(const std::vector<Case>& cases, const std::string& output)
{
    BlockTest::BlockHarness harness(BlockTest::testPluginFile("WeftPluginFunctorCheck-1.2.4"));
    BlockTest::Match exact;
    // Plain == takes 0.0 and -0.0 as equal. The negation table expects -0.0 for 0 and 0 for -0.0,
    // so the match has to look at the sign as well.
    exact.signOfZero = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a new block, so no value waiting in a pin or held by an output carries
        // over from the case before.
        BlockTest::TestedBlock& block = harness.create(c.type);
        for (const char* pin : c.unlinked)
            block.unlink(pin);
        for (std::size_t i = 0; i < c.passes.size(); ++i)
        {
            const Pass& pass = c.passes[i];
            // All feeds precede the pass, so a block with two inputs finds both values new in the
            // same pass.
            for (const Feed& feed : pass.feeds)
                block.feed(feed.pin, feed.value, feed.time);
            harness.pass();
            // A pass without an expected sample is checked too: the block must have stayed quiet,
            // not merely gone unexamined.
            if (pass.expected)
                EXPECT_TRUE(BlockTest::isOutput(block.output(output), pass.expected->value,
                                                pass.expected->time, exact))
                    << "pass " << i;
            else
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(output))) << "pass " << i;
        }
        harness.destroy(block);
    }
    // Checked once for the whole table: empty, non-square and unlinked inputs must be dropped
    // without a log message.
    EXPECT_TRUE(harness.logTexts().empty());
}

// The second case feeds a 0 x 3 matrix between two usable ones. It has no elements, so the pass
// ends before the flush, and the value 2, 3 of the following pass must come out as -2, -3 at time
// 3, not be held up by the empty one.
TEST(FunctorTemplatesTest, UnaryOpAppliesItsFunctorToEveryElement)
{
    run(
        {
            {"every element, stamped with the input's time",
             "FilterTestNeg",
             {{{{"arrayIn", matrix(2, 3, {1, -2, 0, NaN, Inf, -0.0}), 5}},
               out(matrix(2, 3, {-1, 2, -0.0, NaN, -Inf, 0}), 5)}}},
            {"an empty input gives nothing and the next one is processed",
             "FilterTestNeg",
             {{{{"arrayIn", matrix(1, 1, {1}), 1}}, out(matrix(1, 1, {-1}), 1)},
              {{{"arrayIn", CvxMatrixXd(0, 3), 2}}, none},
              {{{"arrayIn", matrix(1, 2, {2, 3}), 3}}, out(matrix(1, 2, {-2, -3}), 3)}}},
            {"nothing fed", "FilterTestNeg", {{{}, none}}},
            {"unlinked input", "FilterTestNeg", {{{}, none}, {{}, none}}, {"arrayIn"}},
            {"a bool result is 1 or 0",
             "FilterTestIsPositive",
             {{{{"arrayIn", matrix(1, 3, {-1, 0, 2}), 1}}, out(matrix(1, 3, {0, 0, 1}), 1)}}},
            {"a functor of the matrix library",
             "FilterTestAbs",
             {{{{"arrayIn", matrix(1, 2, {-1.5, 2}), 1}}, out(matrix(1, 2, {1.5, 2}), 1)}}},
        },
        "arrayOut");
}

// FilterTestOffset subtracts the parameter: 15 and 25 with a first element of 10 give 5 and 15. In
// the late case the input 1 is popped in the first pass and the parameter 1 in the second, so
// neither gives a result. Had the input been held, the second pass would have put out 0. The third
// pass has both, and 5 - 2 gives 3 with the input's time 3.
TEST(FunctorTemplatesTest, UnaryOpParamNeedsBothValuesNewInOnePass)
{
    run(
        {
            {"both in one pass, stamped with the input's time",
             "FilterTestOffset",
             {{{{"arrayIn", matrix(2, 2, {1, 2, 3, 4}), 3}, {"parameter", matrix(1, 1, {1}), 8}},
               out(matrix(2, 2, {0, 1, 2, 3}), 3)}}},
            {"only the first element of a 2 x 2 parameter counts",
             "FilterTestOffset",
             {{{{"arrayIn", matrix(1, 2, {15, 25}), 1},
                {"parameter", matrix(2, 2, {10, 20, 30, 40}), 1}},
               out(matrix(1, 2, {5, 15}), 1)}}},
            {"a parameter one pass late gives nothing for that pair",
             "FilterTestOffset",
             {{{{"arrayIn", matrix(1, 1, {1}), 1}}, none},
              {{{"parameter", matrix(1, 1, {1}), 2}}, none},
              {{{"arrayIn", matrix(1, 1, {5}), 3}, {"parameter", matrix(1, 1, {2}), 4}},
               out(matrix(1, 1, {3}), 3)}}},
            {"an input one pass after the parameter gives nothing",
             "FilterTestOffset",
             {{{{"parameter", matrix(1, 1, {1}), 1}}, none},
              {{{"arrayIn", matrix(1, 1, {5}), 2}}, none}}},
            {"an empty input or parameter gives nothing",
             "FilterTestOffset",
             {{{{"arrayIn", CvxMatrixXd(0, 2), 1}, {"parameter", matrix(1, 1, {1}), 1}}, none},
              {{{"arrayIn", matrix(1, 1, {1}), 2}, {"parameter", CvxMatrixXd(0, 0), 2}}, none}}},
            {"unlinked parameter",
             "FilterTestOffset",
             {{{{"arrayIn", matrix(1, 1, {1}), 1}}, none},
              {{{"arrayIn", matrix(1, 1, {2}), 2}}, none}},
             {"parameter"}},
        },
        "arrayOut");
}

// Matrices are listed row by row. A of 2 x 3 and B of 3 x 2 share their top-left 2 x 2 part, so
// the result is 1 - 10, 2 - 20, 4 - 30 and 5 - 40, which is -9, -18, -26, -35. In the empty-value
// case A = 3 must wait in the second pass; if the B = 1 fed with the empty A had survived, that
// pass would already give 2.
TEST(FunctorTemplatesTest, BinaryOpCombinesTheOverlapAndHoldsAUntilB)
{
    const CvxMatrixXd ones = CvxMatrixXd::Ones(4, 4);
    run(
        {
            {"the top-left overlap, stamped with A's time",
             "FilterTestSub",
             {{{{"arrayA", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 2},
                {"arrayB", matrix(3, 2, {10, 20, 30, 40, 50, 60}), 7}},
               out(matrix(2, 2, {-9, -18, -26, -35}), 2)}}},
            {"A of 1 x 1 and B of 4 x 4",
             "FilterTestSub",
             {{{{"arrayA", matrix(1, 1, {5}), 1}, {"arrayB", ones, 1}},
               out(matrix(1, 1, {4}), 1)}}},
            {"A is held until B arrives, and the result has A's time",
             "FilterTestSub",
             {{{{"arrayA", matrix(1, 1, {5}), 1}}, none},
              {{}, none},
              {{{"arrayB", matrix(1, 1, {2}), 9}}, out(matrix(1, 1, {3}), 1)},
              {{}, none}}},
            {"B waits in its buffer until A arrives",
             "FilterTestSub",
             {{{{"arrayB", matrix(1, 1, {2}), 1}}, none},
              {{{"arrayA", matrix(1, 1, {7}), 4}}, out(matrix(1, 1, {5}), 4)}}},
            {"an empty value consumes both",
             "FilterTestSub",
             {{{{"arrayA", CvxMatrixXd(0, 0), 1}, {"arrayB", matrix(1, 1, {1}), 1}}, none},
              {{{"arrayA", matrix(1, 1, {3}), 2}}, none},
              {{{"arrayB", matrix(1, 1, {1}), 3}}, out(matrix(1, 1, {2}), 2)}}},
            {"a bool result is 1 or 0",
             "FilterTestLess",
             {{{{"arrayA", matrix(1, 2, {1, 5}), 1}, {"arrayB", matrix(1, 2, {2, 2}), 1}},
               out(matrix(1, 2, {1, 0}), 1)}}},
            {"only B linked: nothing",
             "FilterTestSub",
             {{{{"arrayB", matrix(1, 1, {1}), 1}}, none},
              {{{"arrayB", matrix(1, 1, {2}), 2}}, none}},
             {"arrayA"}},
        },
        "arrayOut");
}

// The functor for a 1 x 1 B multiplies while the one for pairs subtracts, so the numbers tell
// which way was taken. A 1 x 1 B of 2 doubles the elements of A, while a 1 x 1 A of 5 with a
// larger B gives only 5 - 1 = 4. When both are 1 x 1 the scalar way wins: 3 and 2 give 6, not 1.
TEST(FunctorTemplatesTest, BinaryOpParamBroadcastsOnlyA1x1B)
{
    run(
        {
            {"a 1 x 1 B goes to every element of A",
             "FilterTestSubOrScale",
             {{{{"arrayA", matrix(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 1},
                {"arrayB", matrix(1, 1, {2}), 5}},
               out(matrix(3, 4, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}), 1)}}},
            {"a 1 x 1 A with a larger B: the overlap",
             "FilterTestSubOrScale",
             {{{{"arrayA", matrix(1, 1, {5}), 1},
                {"arrayB", matrix(3, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 1}},
               out(matrix(1, 1, {4}), 1)}}},
            {"equal shapes",
             "FilterTestSubOrScale",
             {{{{"arrayA", matrix(2, 2, {5, 6, 7, 8}), 1},
                {"arrayB", matrix(2, 2, {1, 2, 3, 4}), 1}},
               out(matrix(2, 2, {4, 4, 4, 4}), 1)}}},
            {"A is held until B arrives",
             "FilterTestSubOrScale",
             {{{{"arrayA", matrix(1, 1, {3}), 1}}, none},
              {{{"arrayB", matrix(1, 1, {2}), 2}}, out(matrix(1, 1, {6}), 1)}}},
            {"an empty B gives nothing",
             "FilterTestSubOrScale",
             {{{{"arrayA", matrix(1, 1, {3}), 1}, {"arrayB", CvxMatrixXd(1, 0), 1}}, none}}},
        },
        "arrayOut");
}

// The output takes its shape from the functor's result, not from the input: 2 x 3 goes in and 3 x
// 2 comes out.
TEST(FunctorTemplatesTest, MatResMatOpOutputsWhatItsFunctorReturns)
{
    run(
        {
            {"any shape",
             "FilterTestTranspose",
             {{{{"arrayIn", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 6}},
               out(matrix(3, 2, {1, 4, 2, 5, 3, 6}), 6)}}},
            {"an empty input gives nothing",
             "FilterTestTranspose",
             {{{{"arrayIn", CvxMatrixXd(0, 2), 1}}, none}}},
        },
        "arrayOut");
}

// Two passes on one block show that the single element is overwritten, not added to: 21 from the
// first matrix is followed by 2.5, not 23.5. In the bool case a 1 must likewise go back to 0.
TEST(FunctorTemplatesTest, ScalarResMatOpOutputsOneElement)
{
    run(
        {
            {"any shape gives 1 x 1",
             "FilterTestSum",
             {{{{"arrayIn", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 4}}, out(matrix(1, 1, {21}), 4)},
              {{{"arrayIn", matrix(1, 1, {2.5}), 5}}, out(matrix(1, 1, {2.5}), 5)}}},
            {"an empty input gives nothing",
             "FilterTestSum",
             {{{{"arrayIn", CvxMatrixXd(0, 2), 1}}, none}}},
            {"a bool result is 1 or 0",
             "FilterTestAllPositive",
             {{{{"arrayIn", matrix(1, 2, {1, 2}), 1}}, out(matrix(1, 1, {1}), 1)},
              {{{"arrayIn", matrix(1, 2, {1, -1}), 2}}, out(matrix(1, 1, {0}), 2)}}},
        },
        "arrayOut");
}

// compute() writes element (0, 0) without resizing the output, so the constructor must have given
// it that element. No pass is run here, which is why the test does not go through run().
TEST(FunctorTemplatesTest, ScalarResMatOpHoldsA1x1ValueFromTheStart)
{
    BlockTest::BlockHarness harness(BlockTest::testPluginFile("WeftPluginFunctorCheck-1.2.4"));
    BlockTest::TestedBlock& block = harness.create("FilterTestSum");
    EXPECT_EQ(block.heldValue("arrayOut").rows(), 1);
    EXPECT_EQ(block.heldValue("arrayOut").cols(), 1);
}

// The parameter is not remembered as a setting. After it came alone in the second pass, the input
// 3 of the third pass still gives nothing; a sender has to supply a new parameter with each input.
TEST(FunctorTemplatesTest, MatResScalarMatOpNeedsBothValuesNewInOnePass)
{
    run(
        {
            {"the parameter's first element",
             "FilterTestScale",
             {{{{"Input", matrix(2, 2, {1, 2, 3, 4}), 3},
                {"Parameter", matrix(2, 2, {3, 9, 9, 9}), 8}},
               out(matrix(2, 2, {3, 6, 9, 12}), 3)}}},
            {"values in different passes give nothing",
             "FilterTestScale",
             {{{{"Input", matrix(1, 1, {1}), 1}}, none},
              {{{"Parameter", matrix(1, 1, {2}), 2}}, none},
              {{{"Input", matrix(1, 1, {3}), 3}}, none}}},
            {"an empty parameter gives nothing",
             "FilterTestScale",
             {{{{"Input", matrix(1, 1, {1}), 1}, {"Parameter", CvxMatrixXd(0, 1), 1}}, none}}},
        },
        "Output");
}

// The second pass feeds 1 x 3 after 2 x 2, so the output's value must take on the new shape as
// well as the new elements before the functor changes it.
TEST(FunctorTemplatesTest, CpyMatResMatOpChangesACopyOfTheInput)
{
    // The harness fails the test if the functor reached the input itself.
    run(
        {
            {"in place on the output's value",
             "FilterTestAbsInPlace",
             {{{{"Input", matrix(2, 2, {-1, 2, -3, -0.0}), 2}}, out(matrix(2, 2, {1, 2, 3, 0}), 2)},
              {{{"Input", matrix(1, 3, {-4, 5, -6}), 3}}, out(matrix(1, 3, {4, 5, 6}), 3)}}},
            {"an empty input gives nothing",
             "FilterTestAbsInPlace",
             {{{{"Input", CvxMatrixXd(0, 0), 1}}, none}}},
        },
        "Output");
}

// The functor gives the matrix product, not the squares of the elements: the first row is 1*1 +
// 2*3 = 7 and 1*2 + 2*4 = 10. The 0 x 0 input has equal sides and gives nothing because it is
// empty, not because of its shape.
TEST(FunctorTemplatesTest, MatResSqrMatOpTakesOnlySquareInputs)
{
    run(
        {
            {"square",
             "FilterTestSquare",
             {{{{"Input", matrix(2, 2, {1, 2, 3, 4}), 2}}, out(matrix(2, 2, {7, 10, 15, 22}), 2)},
              {{{"Input", matrix(1, 1, {3}), 3}}, out(matrix(1, 1, {9}), 3)}}},
            {"not square: nothing",
             "FilterTestSquare",
             {{{{"Input", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 1}}, none},
              {{{"Input", CvxMatrixXd(0, 0), 2}}, none}}},
        },
        "Output");
}

} // namespace
