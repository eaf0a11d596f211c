// The embeddable quaternion blocks: float results, their own shape rules and
// time stamps, against the double-precision reference.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using BlockTest::matrix;

namespace
{

CvxMatrixXd quatRow(double w, double x, double y, double z)
{
    return matrix(1, 4, {w, x, y, z});
}

class EmbeddableQuaternionBlocksTest : public ::testing::Test
{
protected:
    // Feeds the inputs, runs one pass and returns what "quatOut" sent.
    BlockTest::PassOutput runOnce(const char* type,
                                  const std::vector<std::pair<const char*, CvxMatrixXd>>& inputs)
    {
        // A fresh block for each call keeps values left in input buffers from reaching the next
        // case. The output is taken before the block is destroyed.
        BlockTest::TestedBlock& block = harness.create(type);
        for (const auto& input : inputs)
            block.feed(input.first, input.second, 1.0);
        harness.pass();
        BlockTest::PassOutput output = block.output("quatOut");
        harness.destroy(block);
        return output;
    }

    // GoogleTest builds a new fixture for each test, so each test has its own harness.
    BlockTest::BlockHarness harness{"WeftPluginAlgebraQuaternionEmbeddable-1.2.4"};
};

// Runs the table of the double-precision blocks through the embeddable ones, with type names
// translated and a tolerance wide enough for float arithmetic.
TEST_F(EmbeddableQuaternionBlocksTest, matchesTheReferenceInSinglePrecision)
{
    // The double-precision blocks' types, with their embeddable names.
    const std::map<std::string, std::string> names = {
        {"FilterQuaternionConjugate", "BlockQuaternionConjugate"},
        {"FilterQuaternionExp", "BlockQuaternionExp"},
        {"FilterQuaternionInverse", "BlockQuaternionInverse"},
        {"FilterQuaternionLog", "BlockQuaternionLog"},
        {"FilterQuaternionMult", "BlockQuaternionMult"},
        {"FilterQuaternionPower", "BlockQuaternionPower"}};
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/Quaternion.table");
    // An empty table would skip the loop and let the test pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where + " " + c.type + " " + c.name);
        // at() throws for a type missing from the map, so a new type in the table fails this test
        // rather than being skipped.
        const std::string type = names.at(c.type);
        // The product names its pins quatA and quatB; the other types read quatIn, and the power
        // also reads parameter.
        std::vector<std::pair<const char*, CvxMatrixXd>> inputs = {
            {type == "BlockQuaternionMult" ? "quatA" : "quatIn", *c.inputs[0]}};
        if (c.inputs.size() > 1)
            inputs.push_back({type == "BlockQuaternionMult" ? "quatB" : "parameter", *c.inputs[1]});
        const BlockTest::PassOutput output = runOnce(type.c_str(), inputs);
        // A fatal check, because the lines below dereference the output. The shape checks are
        // fatal too: the subtraction needs equal sizes.
        ASSERT_TRUE(output.has_value());
        const CvxMatrixXd& expected = *c.outputs[0];
        ASSERT_EQ(1, output->value.rows());
        ASSERT_EQ(4, output->value.cols());
        // The error bound is relative for large results and absolute for small ones: a largest
        // element of 50 allows 1e-3, one of 0.01 still allows 2e-5.
        const double scale = std::max(1.0, expected.cwiseAbs().maxCoeff());
        EXPECT_LE((output->value - expected).cwiseAbs().maxCoeff(), 2e-5 * scale);
    }
}

// Covers shapes and special values where the rules are the embeddable blocks' own. A 2x2 matrix
// counts as a quaternion here, a zero quaternion gives no output for inverse and logarithm instead
// of an empty matrix, and a 1x2 parameter stops the power instead of lending its first element.
TEST_F(EmbeddableQuaternionBlocksTest, differsFromTheDoublePrecisionBlocks)
{
    // Rounds each expected element to float and widens it again. The comparison is exact, and 0.1
    // as a double differs from 0.1 as a float.
    const auto floats = [](double w, double x, double y, double z)
    { return quatRow(float(w), float(x), float(y), float(z)); };
    BlockTest::Match exact;
    // Zeros are compared with their sign, so the inverse of (2, 0, 0, 0) has to be written with
    // -0.0 in its vector part, the result of negating 0.
    exact.signOfZero = true;
    const struct
    {
        const char* name;
        const char* type;
        std::vector<std::pair<const char*, CvxMatrixXd>> inputs;
        // Empty when the pass must send nothing.
        std::optional<CvxMatrixXd> expected;
    } cases[] = {
        {"float results",
         "BlockQuaternionConjugate",
         {{"quatIn", quatRow(0.1, 0.2, 0.3, 0.4)}},
         floats(0.1, -0.2, -0.3, -0.4)},
        {"2x2 read row-major",
         "BlockQuaternionConjugate",
         {{"quatIn", matrix(2, 2, {1, 2, 3, 4})}},
         quatRow(1, -2, -3, -4)},
        {"1x3 dropped",
         "BlockQuaternionConjugate",
         {{"quatIn", matrix(1, 3, {1, 2, 3})}},
         std::nullopt},
        {"1x5 dropped",
         "BlockQuaternionExp",
         {{"quatIn", matrix(1, 5, {1, 2, 3, 4, 5})}},
         std::nullopt},
        {"zero inverse", "BlockQuaternionInverse", {{"quatIn", quatRow(0, 0, 0, 0)}}, std::nullopt},
        {"zero logarithm", "BlockQuaternionLog", {{"quatIn", quatRow(0, 0, 0, 0)}}, std::nullopt},
        {"inverse",
         "BlockQuaternionInverse",
         {{"quatIn", quatRow(2, 0, 0, 0)}},
         quatRow(0.5, -0.0, -0.0, -0.0)},
        {"power of a 1x2 parameter",
         "BlockQuaternionPower",
         {{"quatIn", quatRow(1, 0, 0, 0)}, {"parameter", matrix(1, 2, {1, 1})}},
         std::nullopt},
        {"power 0 of zero",
         "BlockQuaternionPower",
         {{"quatIn", quatRow(0, 0, 0, 0)}, {"parameter", matrix(1, 1, {0})}},
         quatRow(1, 0, 0, 0)},
        {"power of a scalar",
         "BlockQuaternionPower",
         {{"quatIn", quatRow(-2, 0, 0, 0)}, {"parameter", matrix(1, 1, {3})}},
         quatRow(-8, 0, 0, 0)},
        {"power of a zero logarithm",
         "BlockQuaternionPower",
         {{"quatIn", matrix(2, 2, {0, 0, 0, 0})}, {"parameter", matrix(1, 1, {2})}},
         quatRow(0, 0, 0, 0)},
        {"product",
         "BlockQuaternionMult",
         {{"quatA", quatRow(0, 1, 0, 0)}, {"quatB", quatRow(0, 0, 1, 0)}},
         quatRow(0, 0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        // Names the case in failure messages, since several cases share a type.
        SCOPED_TRACE(c.name);
        const BlockTest::PassOutput output = runOnce(c.type, c.inputs);
        if (c.expected)
        {
            // Stops before the dereference below when the pass sent nothing.
            ASSERT_TRUE(output.has_value());
            EXPECT_TRUE(BlockTest::matricesMatch(*c.expected, output->value, exact));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(output));
        }
    }
}

// Both values are fed with the same time, 5.0, so stamps that are later than 5.0 and grow from
// pass to pass cannot be copies of the input time.
TEST_F(EmbeddableQuaternionBlocksTest, resultsAreStampedWithTheTimeOfThePass)
{
    BlockTest::TestedBlock& block = harness.create("BlockQuaternionExp");
    for (int i = 0; i < 2; ++i)
    {
        // Lets the clock move on between passes.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        block.feed("quatIn", quatRow(0, 0, 0, 0), 5.0);
        harness.pass();
    }
    const auto& outputs = block.outputs("quatOut");
    // outputs holds one entry per pass, which lets the two stamps be compared after the loop.
    ASSERT_EQ(2u, outputs.size());
    // Both entries must hold a value before their times are read.
    ASSERT_TRUE(outputs[0] && outputs[1]);
    EXPECT_GT(outputs[0]->time, 5.0);
    EXPECT_LT(outputs[0]->time, outputs[1]->time);
}

// The inputs are read one after the other: a first value of wrong shape ends the pass while the
// second is still queued. The double-precision blocks differ, as they take both values in every
// pass.
TEST_F(EmbeddableQuaternionBlocksTest, aWrongFirstInputEndsThePassBeforeTheSecond)
{
    BlockTest::TestedBlock& block = harness.create("BlockQuaternionMult");
    block.feed("quatA", matrix(1, 3, {1, 2, 3}), 1.0);
    block.feed("quatB", quatRow(0, 0, 1, 0), 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
    // The "quatB" value waited in its buffer.
    block.feed("quatA", quatRow(0, 1, 0, 0), 3.0);
    harness.pass();
    ASSERT_TRUE(block.output("quatOut").has_value());
    // Nothing new was fed to quatB, so the result i * j = k shows that the value from the first
    // pass was used.
    EXPECT_TRUE(BlockTest::matricesMatch(quatRow(0, 0, 0, 1), block.output("quatOut")->value));
}

// The counterpart of the test above: a first value of valid shape is consumed even though no
// partner arrives, so the quatB value of the next pass finds nothing to pair with.
TEST_F(EmbeddableQuaternionBlocksTest, aLoneValueIsUsedUp)
{
    BlockTest::TestedBlock& block = harness.create("BlockQuaternionMult");
    block.feed("quatA", quatRow(0, 1, 0, 0), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
    // Had the quatA value been kept, this would complete the pair and the second pass would send
    // (0, 0, 0, 1).
    block.feed("quatB", quatRow(0, 0, 1, 0), 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
}

} // namespace
