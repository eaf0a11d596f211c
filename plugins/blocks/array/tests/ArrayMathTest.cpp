// The internal and the public array maths plug-ins: every block type against
// the reference tables, then the pass rules (shapes, pairing, time stamps) and
// the clamping bounds.
#include "ArrayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace BlockTest;
using namespace ArrayTest;

// The tests below open the harness on the plug-in that registers the block they create, so moving
// a type between the two lists means changing its test as well.
const char* const internalPlugin = "WeftPluginArrayMathInternal-1.2.4";
const char* const publicPlugin = "WeftPluginArrayMath-1.2.4";

// Port names differ from family to family (arrayIn, in, A, comparing), and a row fixes them for
// all cases of its table. Types with other port names therefore need a table and a row of their
// own.
const std::vector<OracleFile> mathTables = {
    {"MathUnary.table", {"arrayIn"}, {"arrayOut"}, exact()},
    {"MathUnaryLibm.table", {"arrayIn"}, {"arrayOut"}, libm()},
    {"MathBinary.table", {"arrayA", "arrayB"}, {"arrayOut"}, exact()},
    {"MathBinaryLibm.table", {"arrayA", "arrayB"}, {"arrayOut"}, libm()},
    {"MathParameter.table", {"arrayIn", "parameter"}, {"arrayOut"}, exact()},
    {"MathParameterLibm.table", {"arrayIn", "parameter"}, {"arrayOut"}, libm()},
    {"MathClamp.table", {"in"}, {"out"}, exact()},
    // The vector blocks stamp the time of the pass.
    {"MathVector.table", {"A", "B"}, {"out"}, exact(), TimeStamp::OfPass},
    // FilterArrayIsApprox with "precision" 0.1.
    {"MathCompare.table",
     {"comparing", "compared"},
     {"output"},
     exact(),
     TimeStamp::OfInput,
     {{"FilterArrayIsApprox", "precision", "0.1"}}},
};

TEST(ArrayMathTest, EveryTableCaseMatchesInThePlugInOfItsType)
{
    std::size_t run = 0;
    for (const char* plugin : {internalPlugin, publicPlugin})
    {
        BlockHarness harness(plugin);
        run += runOracleFiles(harness, mathTables);
    }
    // The comparison types come from the public plug-in and the clamps from the internal one, so
    // only the sum over both can reach the total.
    EXPECT_EQ(countOracleCases(mathTables), run) << "cases of types no plug-in makes";
}

TEST(ArrayMathTest, PlugInsRegisterTheirTypesInOrder)
{
    // Plus, Minus, Product and Quotient are not duplicates of Add, Sub, Mult and Div: the two
    // groups treat a 1 x 1 B differently, as the shape test below shows, so neither may stand in
    // for the other.
    checkRegistration(internalPlugin, "ArrayMathInternal",
                      {"FilterCWiseThreshold",     "FilterCWiseMinus",
                       "FilterCWisePlus",          "FilterCWiseProduct",
                       "FilterCWiseQuotient",      "FilterCWiseSaturate",
                       "FilterCWiseScalarPow",     "FilterCWiseScalarAdd",
                       "FilterCWiseScalarProduct", "FilterCWiseScalarQuotient",
                       "FilterCWiseScalarSub",     "FilterColWiseMult",
                       "FilterRowWiseSub",         "FilterRowWiseAdd",
                       "FilterCWiseAbs",           "FilterCWiseACos",
                       "FilterCWiseAdd",           "FilterCWiseASin",
                       "FilterCWiseATan",          "FilterCWiseAtan2",
                       "FilterCWiseCeil",          "FilterCWiseCos",
                       "FilterCWiseCosh",          "FilterCWiseDiv",
                       "FilterCWiseEqual",         "FilterCWiseExp",
                       "FilterCWiseFloor",         "FilterCWiseGreater",
                       "FilterCWiseGreaterEqual",  "FilterCWiseLess",
                       "FilterCWiseLessEqual",     "FilterCWiseLn",
                       "FilterCWiseMod",           "FilterCWiseMult",
                       "FilterCWiseNotEqual",      "FilterCWisePow",
                       "FilterCWiseRound",         "FilterCWiseSin",
                       "FilterCWiseSinh",          "FilterCWiseSqr",
                       "FilterCWiseSqrt",          "FilterCWiseSub",
                       "FilterCWiseTan",           "FilterCWiseTanh"});
    // FilterArrayEqual and FilterArrayIsApprox answer with one 1 x 1 value for the whole array,
    // unlike the element comparisons of the internal plug-in.
    checkRegistration(publicPlugin, "ArrayMath",
                      {"FilterArrayEqual", "FilterArrayIsApprox", "FilterArrayNorm",
                       "FilterCWiseCube", "FilterCWiseDegToRad", "FilterCWiseInv",
                       "FilterCWiseLog10", "FilterCWiseLog2", "FilterCWiseRadToDeg",
                       "FilterCWiseSign"});
}

// One pair of inputs and the output it must give; the types are all made by the internal plug-in.
struct ShapeCase
{
    const char* type;
    CvxMatrixXd a;
    CvxMatrixXd b;
    CvxMatrixXd expected;
};

TEST(ArrayMathTest, TwoInputBlocksCropToTheOverlapAndOnlyTheParamBlocksBroadcastB)
{
    const CvxMatrixXd a22 = matrix(2, 2, {1, 2, 3, 4});
    const CvxMatrixXd ten = matrix(1, 1, {10});
    // Values are listed row by row. In the first case 2 x 3 and 3 x 2 overlap in 2 x 2: the left
    // two columns of A hold 1, 2, 4, 5, and adding 1 gives 2, 3, 5, 6. Broadcasting needs a B of
    // exactly 1 x 1: in the last case a 1 x 3 row is not repeated for the second row of A, and the
    // result shrinks to 1 x 3.
    const std::vector<ShapeCase> cases = {
        {"FilterCWisePlus", matrix(2, 3, {1, 2, 3, 4, 5, 6}), matrix(3, 2, {1, 1, 1, 1, 1, 1}),
         matrix(2, 2, {2, 3, 5, 6})},
        {"FilterCWiseGreater", matrix(1, 3, {1, 2, 3}), matrix(1, 2, {2, 2}), matrix(1, 2, {0, 0})},
        {"FilterCWiseAdd", a22, ten, matrix(2, 2, {11, 12, 13, 14})},
        {"FilterCWiseSub", a22, ten, matrix(2, 2, {-9, -8, -7, -6})},
        {"FilterCWiseMult", a22, ten, matrix(2, 2, {10, 20, 30, 40})},
        {"FilterCWiseDiv", a22, ten, matrix(2, 2, {0.1, 0.2, 0.3, 0.4})},
        {"FilterCWisePow", a22, matrix(1, 1, {2}), matrix(2, 2, {1, 4, 9, 16})},
        // The same inputs without broadcasting: the 1 x 1 overlap.
        {"FilterCWisePlus", a22, ten, matrix(1, 1, {11})},
        {"FilterCWiseMinus", a22, ten, matrix(1, 1, {-9})},
        {"FilterCWiseProduct", a22, ten, matrix(1, 1, {10})},
        {"FilterCWiseQuotient", a22, ten, matrix(1, 1, {0.1})},
        // Only B is broadcast.
        {"FilterCWiseAdd", ten, a22, matrix(1, 1, {11})},
        {"FilterCWiseAdd", matrix(3, 4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), ten,
         matrix(3, 4, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21})},
        {"FilterCWiseAdd", matrix(2, 3, {1, 2, 3, 4, 5, 6}), matrix(1, 3, {1, 1, 1}),
         matrix(1, 3, {2, 3, 4})},
    };
    BlockHarness harness(internalPlugin);
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.type);
        TestedBlock& block = harness.create(c.type);
        // The inputs carry different times so that the expected 2.0 can only be that of A.
        block.feed("arrayA", c.a, 2.0);
        block.feed("arrayB", c.b, 3.0);
        harness.pass();
        EXPECT_TRUE(isOutput(block.output("arrayOut"), c.expected, 2.0, exact()));
        harness.destroy(block);
    }
}

// Inputs of one shape take the packet path; five elements leave a tail after
// the packets, and NaN, -0 and equal pairs fall both inside and in the tail.
TEST(ArrayMathTest, SameShapeInputsGiveTheElementResultInPacketsAndTail)
{
    const double nan = std::nan("");
    // Read by column, the pairs are 1 with 1, NaN with 1, -0 with 0, 2 with 3 and 3 with NaN:
    // equal, unordered, the two zeros, less, and unordered from the other side. The fifth pair
    // puts a NaN in the tail.
    const CvxMatrixXd a = matrix(1, 5, {1, nan, -0.0, 2, 3});
    const CvxMatrixXd b = matrix(1, 5, {1, 1, 0, 3, nan});
    struct Case
    {
        const char* plugin;
        const char* type;
        CvxMatrixXd expected;
    };
    const char* const embeddable = "WeftPluginArrayMathEmbeddable-1.2.4";
    // A comparison with NaN is false, so columns 2 and 5 give 0, except for "not equal", where
    // they give 1. The zeros compare equal whatever their sign. In arithmetic the sign matters: -0
    // + 0 is 0, while -0 - 0 and -0 * 0 stay -0, and -0 / 0 is NaN. The quotient is written as 2.0
    // / 3.0 to get the same rounded double as the division in the block.
    const std::vector<Case> cases = {
        {internalPlugin, "FilterCWisePlus", matrix(1, 5, {2, nan, 0, 5, nan})},
        {internalPlugin, "FilterCWiseMinus", matrix(1, 5, {0, nan, -0.0, -1, nan})},
        {internalPlugin, "FilterCWiseProduct", matrix(1, 5, {1, nan, -0.0, 6, nan})},
        {internalPlugin, "FilterCWiseMult", matrix(1, 5, {1, nan, -0.0, 6, nan})},
        {internalPlugin, "FilterCWiseEqual", matrix(1, 5, {1, 0, 1, 0, 0})},
        {internalPlugin, "FilterCWiseNotEqual", matrix(1, 5, {0, 1, 0, 1, 1})},
        {internalPlugin, "FilterCWiseLess", matrix(1, 5, {0, 0, 0, 1, 0})},
        {internalPlugin, "FilterCWiseLessEqual", matrix(1, 5, {1, 0, 1, 1, 0})},
        {internalPlugin, "FilterCWiseGreater", matrix(1, 5, {0, 0, 0, 0, 0})},
        {internalPlugin, "FilterCWiseGreaterEqual", matrix(1, 5, {1, 0, 1, 0, 0})},
        {embeddable, "BlockSub", matrix(1, 5, {0, nan, -0.0, -1, nan})},
        {embeddable, "BlockDiv", matrix(1, 5, {1, nan, nan, 2.0 / 3.0, nan})},
        {embeddable, "BlockEqual", matrix(1, 5, {1, 0, 1, 0, 0})},
        {embeddable, "BlockNotEqual", matrix(1, 5, {0, 1, 0, 1, 1})},
        {embeddable, "BlockGreater", matrix(1, 5, {0, 0, 0, 0, 0})},
        {embeddable, "BlockLessEqual", matrix(1, 5, {1, 0, 1, 1, 0})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // This compares pointers, not text. It works because the rows hold the variable embeddable
        // itself; a row that spelled the name out as a literal could be taken for an internal
        // block and fed on the wrong ports.
        const bool embeddableBlock = c.plugin == embeddable;
        // The plug-in changes from row to row, so each case opens its own harness.
        BlockHarness harness(c.plugin);
        TestedBlock& block = harness.create(c.type);
        block.feed(embeddableBlock ? "a" : "arrayA", a, 2.0);
        block.feed(embeddableBlock ? "b" : "arrayB", b, 2.0);
        harness.pass();
        EXPECT_TRUE(
            isOutput(block.output(embeddableBlock ? "out" : "arrayOut"), c.expected, 2.0, exact()));
    }
}

TEST(ArrayMathTest, TwoInputBlocksHoldAUntilBArrivesAndStampAsTime)
{
    BlockHarness harness(internalPlugin);
    // One type that crops and one that broadcasts: both shape rules share the same pairing.
    for (const char* type : {"FilterCWiseMinus", "FilterCWiseSub"})
    {
        SCOPED_TRACE(type);
        TestedBlock& block = harness.create(type);
        block.feed("arrayA", matrix(1, 2, {5, 7}), 4.0);
        // A alone gives nothing but is kept. This is the reverse of the embeddable blocks, where a
        // lone a is dropped and b waits.
        harness.passes(2);
        EXPECT_TRUE(isNoOutput(block.output("arrayOut")));
        block.feed("arrayB", matrix(1, 2, {1, 2}), 9.0);
        harness.pass();
        // The kept A is used: 5 - 1 = 4 and 7 - 2 = 5. The time is A's 4.0, although B came later
        // with 9.0.
        EXPECT_TRUE(isOutput(block.output("arrayOut"), matrix(1, 2, {4, 5}), 4.0));
        // The pair is gone after one result; A is not held for a further B.
        harness.pass();
        EXPECT_TRUE(isNoOutput(block.output("arrayOut")));
        harness.destroy(block);
    }
}

TEST(ArrayMathTest, ParameterBlocksNeedBothValuesInOnePass)
{
    BlockHarness harness(internalPlugin);
    TestedBlock& block = harness.create("FilterCWiseScalarAdd");
    block.feed("arrayIn", matrix(1, 2, {1, 2}), 1.0);
    harness.pass();
    // The array of the previous pass is already gone, so this lone parameter finds no partner and
    // is dropped in its turn.
    block.feed("parameter", matrix(1, 1, {10}), 2.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("arrayOut")));
    // Both values arrive together, and 3 + 100 = 103 and 4 + 100 = 104 come out. A parameter left
    // from the earlier pass would have given 13 and 14, and the earlier array 101 and 102.
    block.feed("arrayIn", matrix(1, 2, {3, 4}), 3.0);
    block.feed("parameter", matrix(1, 1, {100}), 4.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("arrayOut"), matrix(1, 2, {103, 104}), 3.0));
}

TEST(ArrayMathTest, EmptyInputIsConsumedAndTheNextValueProcessed)
{
    BlockHarness harness(internalPlugin);
    TestedBlock& block = harness.create("FilterCWiseAbs");
    // Zero rows make the matrix empty even though it has three columns.
    block.feed("arrayIn", CvxMatrixXd(0, 3), 1.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("arrayOut")));
    // An empty value still at the head of the input would hold this one back; the 2 shows that it
    // was taken off without an output.
    block.feed("arrayIn", matrix(1, 1, {-2}), 2.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("arrayOut"), matrix(1, 1, {2}), 2.0));
}

TEST(ArrayMathTest, VectorBlocksDropAFailingPairAndGoOn)
{
    BlockHarness harness(internalPlugin);
    TestedBlock& block = harness.create("FilterColWiseMult");
    block.feed("A", matrix(3, 2, {1, 2, 3, 4, 5, 6}), 1.0);
    // B has two elements against the three rows of A, so it cannot scale the columns of A,
    // although it has as many elements as A has columns.
    block.feed("B", matrix(2, 1, {1, 1}), 1.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));
    // The failed pair must be gone from both inputs. If the old B of ones were still waiting, this
    // A would come out at once as 1, 2.
    block.feed("A", matrix(2, 1, {1, 2}), 2.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out"))) << "A waits for its own B";
    // The waiting A now gets its partner: 1 * 3 = 3 and 2 * -1 = -2.
    block.feed("B", matrix(2, 1, {3, -1}), 3.0);
    harness.pass();
    // Value and time are read through the output below, so an unset one has to end the test here.
    ASSERT_TRUE(block.output("out"));
    EXPECT_TRUE(matricesMatch(matrix(2, 1, {3, -2}), block.output("out")->value));
    // The clock reading of the pass is not known beforehand, so it is only required to lie after
    // both input stamps, 2.0 and 3.0.
    EXPECT_GT(block.output("out")->time, 3.0) << "the time of the pass, not of an input";
}

TEST(ArrayMathTest, ClampBoundsStayInOrder)
{
    BlockHarness harness(internalPlugin);
    for (const char* type : {"FilterCWiseThreshold", "FilterCWiseSaturate"})
    {
        SCOPED_TRACE(type);
        TestedBlock& block = harness.create(type);
        // Settings are read back as text and compared as numbers, so the way a block formats them
        // does not matter.
        EXPECT_EQ(-1.0, std::stod(block.get("Min")));
        EXPECT_EQ(1.0, std::stod(block.get("Max")));
        // The new lower bound lies above the upper one of 1, which is pulled up to 5 with it.
        block.set("Min", "5");
        EXPECT_EQ(5.0, std::stod(block.get("Max")));
        // The other direction: an upper bound of 2 below the lower one of 5 pulls that down. The
        // bound set last wins, and Min never ends up above Max.
        block.set("Max", "2");
        EXPECT_EQ(2.0, std::stod(block.get("Min")));
        EXPECT_EQ(2.0, std::stod(block.get("Max")));

        // With both bounds at 2, 1 is raised and 2.5 lowered to 2. NaN lies on neither side of a
        // bound and passes through.
        block.feed("in", matrix(1, 3, {1, 2.5, NAN}), 1.0);
        harness.pass();
        EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 3, {2, 2, NAN}), 1.0));

        // Text that is no number is refused and leaves the earlier bound of 2 in place.
        expectFailure([&] { block.set("Min", "abc"); }, "Bad data format", "");
        EXPECT_EQ(2.0, std::stod(block.get("Min")));
        harness.destroy(block);
    }
}

TEST(ArrayMathTest, ASavedPairOfBoundsIsRestoredInEitherOrder)
{
    struct Pair
    {
        const char* min;
        const char* max;
    };
    // The pairs lie above, below, around and inside the default range of -1 to 1, and one has
    // equal bounds. Setting a bound can move the other: with -5 and -3, setting Max first drags
    // Min from -1 to -3, and Min then goes to -5. With 3 and 5, setting Min first lifts Max to 3
    // before it gets its 5.
    const Pair pairs[] = {{"3", "5"}, {"-5", "-3"}, {"-7", "9"}, {"4", "4"}, {"0.25", "0.5"}};
    BlockHarness harness(internalPlugin);
    for (const Pair& pair : pairs)
        for (bool minFirst : {true, false})
        {
            SCOPED_TRACE(std::string(pair.min) + " " + pair.max + (minFirst ? " min" : " max"));
            // A new block for each order starts from the default bounds again; bounds left by the
            // previous pair would change which of them gets pulled along.
            TestedBlock& block = harness.create("FilterCWiseSaturate");
            if (minFirst)
                block.set("Min", pair.min);
            block.set("Max", pair.max);
            if (!minFirst)
                block.set("Min", pair.min);
            EXPECT_EQ(std::stod(pair.min), std::stod(block.get("Min")));
            EXPECT_EQ(std::stod(pair.max), std::stod(block.get("Max")));
            harness.destroy(block);
        }
}

TEST(ArrayMathTest, ComparisonWaitsForComparedAndStampsComparingsTime)
{
    BlockHarness harness(publicPlugin);
    TestedBlock& block = harness.create("FilterArrayEqual");
    block.feed("comparing", matrix(1, 2, {1, 2}), 6.0);
    // comparing is kept over passes without a partner, just as A is in the two-input blocks.
    harness.passes(2);
    EXPECT_TRUE(isNoOutput(block.output("output")));
    block.feed("compared", matrix(1, 2, {1, 2}), 8.0);
    harness.pass();
    // Equal arrays give a single 1, not one per element, with the 6.0 of comparing rather than the
    // 8.0 of compared.
    EXPECT_TRUE(isOutput(block.output("output"), matrix(1, 1, {1}), 6.0));
}

TEST(ArrayMathTest, IsApproxWithoutPrecisionIsEquality)
{
    BlockHarness harness(publicPlugin);
    TestedBlock& block = harness.create("FilterArrayIsApprox");
    EXPECT_EQ(0.0, std::stod(block.get("precision")));
    block.feed("comparing", matrix(1, 1, {1}), 1.0);
    // This literal is the next double after 1. With a precision of 0 even that smallest step
    // counts as different, so the result is 0.
    block.feed("compared", matrix(1, 1, {1.0000000000000002}), 1.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("output"), matrix(1, 1, {0}), 1.0));
    expectFailure([&] { block.set("precision", "abc"); }, "Bad data format", "");
}

} // namespace
