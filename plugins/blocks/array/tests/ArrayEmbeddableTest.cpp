// The embeddable array maths and statistics plug-ins: every block type
// against the reference tables, the broadcasting and pairing rules of the
// two-array blocks, the reductions and the constants.
#include "ArrayTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{

using namespace BlockTest;
using namespace ArrayTest;

// The version is part of the name BlockHarness is given, and ArrayMathTest repeats this one as its
// local embeddable, so a change here has to be made there as well.
const char* const mathPlugin = "WeftPluginArrayMathEmbeddable-1.2.4";
const char* const statsPlugin = "WeftPluginArrayStatsEmbeddable-1.2.4";

// Each row gives a table, the ports its input and output columns belong to, and how closely
// results must match. Functions compared under libm() have tables of their own, so that the other
// tables can keep the exact comparison.
const std::vector<OracleFile> embeddableTables = {
    {"EmbeddableUnary.table", {"in"}, {"out"}, exact()},
    {"EmbeddableUnaryLibm.table", {"in"}, {"out"}, libm()},
    {"EmbeddableBinary.table", {"a", "b"}, {"out"}, exact()},
    {"EmbeddableBinaryLibm.table", {"a", "b"}, {"out"}, libm()},
    {"EmbeddableReduce.table", {"in"}, {"out"}, exact()},
};

TEST(ArrayEmbeddableTest, EveryTableCaseMatchesInThePlugInOfItsType)
{
    // The tables mix types of both plug-ins, so one harness alone cannot run every case; the count
    // is added up over both.
    std::size_t run = 0;
    for (const char* plugin : {mathPlugin, statsPlugin})
    {
        BlockHarness harness(plugin);
        run += runOracleFiles(harness, embeddableTables);
    }
    // A case that neither plug-in runs leaves the sum too small, and a type run by both would be
    // counted twice and make it too large.
    EXPECT_EQ(countOracleCases(embeddableTables), run) << "cases of types no plug-in makes";
}

TEST(ArrayEmbeddableTest, PlugInsRegisterTheirTypesInOrder)
{
    checkRegistration(mathPlugin, "ArrayMathEmbeddable",
                      {"BlockAdd",
                       "BlockCos",
                       "BlockSin",
                       "BlockTan",
                       "BlockCosh",
                       "BlockSinh",
                       "BlockTanh",
                       "BlockACos",
                       "BlockASin",
                       "BlockATan",
                       "BlockATan2",
                       "BlockAbs",
                       "BlockExp",
                       "BlockLn",
                       "BlockSqr",
                       "BlockSqrt",
                       "BlockCeil",
                       "BlockFloor",
                       "BlockRound",
                       "BlockNeg",
                       "BlockNot",
                       "BlockOr",
                       "BlockAnd",
                       "BlockMult",
                       "BlockSub",
                       "BlockDiv",
                       "BlockMod",
                       "BlockPow",
                       "BlockLess",
                       "BlockLessEqual",
                       "BlockGreater",
                       "BlockGreaterEqual",
                       "BlockEqual",
                       "BlockNotEqual",
                       "BlockRowWiseProduct",
                       "BlockColWiseProduct",
                       "BlockArrayProduct",
                       "BlockRowWiseAnd",
                       "BlockColWiseAnd",
                       "BlockArrayAnd",
                       "BlockRowWiseOr",
                       "BlockColWiseOr",
                       "BlockArrayOr",
                       "BlockConstantE",
                       "BlockConstantPi",
                       "BlockConstantSqrt2",
                       "BlockConstantLn2",
                       "BlockConstantLn10"});
    // Each reduction comes as a row, column and whole-array type. Only sum, minimum and maximum
    // are here; the product, And and Or reductions belong to the maths plug-in's list above.
    checkRegistration(statsPlugin, "ArrayStatsEmbeddable",
                      {"BlockRowWiseSum", "BlockColWiseSum", "BlockArraySum", "BlockRowWiseMin",
                       "BlockColWiseMin", "BlockArrayMin", "BlockRowWiseMax", "BlockColWiseMax",
                       "BlockArrayMax"});
}

// Whole lines are compared, not parts of them. The cast turns the signed result of std::count into
// the unsigned type that the 1u and 2u expectations need.
std::size_t countLines(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<std::size_t>(std::count(lines.begin(), lines.end(), text));
}

TEST(ArrayEmbeddableTest, ShapesThatFitNoRuleAreLoggedInEveryPass)
{
    BlockHarness harness(mathPlugin);
    // The instance gets a name of its own because the log line begins with it in brackets.
    TestedBlock& block = harness.create("BlockAdd", "adder");
    const std::string line = "[adder] wrong dimensions on A and B inputs";
    block.feed("a", matrix(3, 2, {1, 2, 3, 4, 5, 6}), 1.0);
    // Both inputs hold six elements, so a check of the element count alone would let this pair
    // through; rows and columns must each agree.
    block.feed("b", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 1.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));
    EXPECT_EQ(1u, countLines(harness.logTexts(), line));

    // Only b is broadcast: a number on "a" fits no rule either.
    block.feed("a", matrix(1, 1, {2}), 2.0);
    // The second refused pair logs the line again. The count covers the harness's whole log, so it
    // goes from 1 to 2 and shows that a repeated message is not suppressed.
    block.feed("b", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 2.0);
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));
    EXPECT_EQ(2u, countLines(harness.logTexts(), line));

    // The same block works again once the shapes agree: 1 + 10 = 11 and 2 + 20 = 22. Nothing of
    // the refused pairs is left over, and the log count stays at 2.
    block.feed("a", matrix(1, 2, {1, 2}), 3.0);
    block.feed("b", matrix(1, 2, {10, 20}), 3.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 2, {11, 22}), 3.0));
    EXPECT_EQ(2u, countLines(harness.logTexts(), line));
}

TEST(ArrayEmbeddableTest, AValueOnAIsUsedOnlyWithAValueOnBOfTheSamePass)
{
    BlockHarness harness(mathPlugin);
    TestedBlock& block = harness.create("BlockSub");
    // "a" alone: popped, and never used.
    block.feed("a", matrix(1, 1, {100}), 1.0);
    harness.pass();
    block.feed("b", matrix(1, 1, {1}), 2.0);
    // Had the 100 been kept, 100 - 1 = 99 would come out here. Two passes show that b alone never
    // triggers an output.
    harness.passes(2);
    EXPECT_TRUE(isNoOutput(block.output("out")));
    // "b" waits for the next "a"; the output takes a's time.
    block.feed("a", matrix(1, 1, {5}), 4.0);
    // The b of time 2.0 is still waiting and meets a = 5: 5 - 1 = 4, stamped 4.0.
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 1, {4}), 4.0));
    // The pair is used up by its pass, so neither value gives a second result.
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));
}

TEST(ArrayEmbeddableTest, ConstantsOutputTheirExactValueInEveryPass)
{
    struct Constant
    {
        const char* type;
        double value;
    };
    // The literals carry enough digits to name one double each.
    const Constant constants[] = {{"BlockConstantE", 2.718281828459045},
                                  {"BlockConstantPi", 3.141592653589793},
                                  {"BlockConstantSqrt2", 1.4142135623730951},
                                  {"BlockConstantLn2", 0.6931471805599453},
                                  {"BlockConstantLn10", 2.302585092994046}};
    BlockHarness harness(mathPlugin);
    for (const Constant& constant : constants)
    {
        SCOPED_TRACE(constant.type);
        TestedBlock& block = harness.create(constant.type);
        harness.pass();
        // A constant has no input whose time it could take. The pause puts the two passes at
        // different clock readings, as the strict comparison of their times below needs.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        harness.pass();
        // There is one entry per pass, filled or not. The size is asserted because the entries 0
        // and 1 are read directly further down.
        const std::vector<PassOutput>& outputs = block.outputs("data");
        ASSERT_EQ(2u, outputs.size());
        for (const PassOutput& output : outputs)
        {
            // An entry may be unset, so this has to stop the test before the value is
            // dereferenced.
            ASSERT_TRUE(output);
            EXPECT_TRUE(matricesMatch(matrix(1, 1, {constant.value}), output->value));
        }
        EXPECT_GT(outputs[1]->time, outputs[0]->time);
        harness.destroy(block);
    }
}

} // namespace
