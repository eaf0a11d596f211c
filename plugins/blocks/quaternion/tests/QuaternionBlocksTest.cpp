// The double-precision quaternion blocks: the reference table, and the
// shapes, zero quaternions and pairing rules of their passes.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using BlockTest::matrix;

namespace
{

// The expected result of (-4)^0.5, which std::pow cannot express as a real number.
const double nan = std::nan("");
// The expected result of 0^-1.
const double inf = INFINITY;

CvxMatrixXd quat(double w, double x, double y, double z)
{
    return matrix(1, 4, {w, x, y, z});
}

// One pass of one block. The order of inputs matters: the first one listed is fed with the time
// that the output is expected to carry.
struct Case
{
    const char* type;
    std::vector<std::pair<const char*, CvxMatrixXd>> inputs;
    // Nothing: no output in the pass.
    std::optional<CvxMatrixXd> expected;
};

class QuaternionBlocksTest : public ::testing::Test
{
protected:
    // Each case in a fresh block: inputs fed at times 3, 4, ...; one pass;
    // the result stamped with the first input's time.
    void run(const std::vector<Case>& cases)
    {
        BlockTest::Match match;
        // Leaves room for rounding in results that pass through log, exp and acos, such as a power
        // with exponent 1, which must return its input.
        match.tolerance = 1e-14;
        for (std::size_t i = 0; i < cases.size(); ++i)
        {
            const Case& c = cases[i];
            // The index is part of the trace because many cases in a list share the same type.
            SCOPED_TRACE(std::string(c.type) + " case " + std::to_string(i));
            BlockTest::TestedBlock& block = harness.create(c.type);
            // The first input gets 3.0 and a second one 4.0, so the check for 3.0 below also
            // proves which input supplies the time stamp.
            double time = 3.0;
            for (const auto& input : c.inputs)
                block.feed(input.first, input.second, time++);
            harness.pass();
            if (c.expected)
            {
                EXPECT_TRUE(BlockTest::isOutput(block.output("quatOut"), *c.expected, 3.0, match));
            }
            else
            {
                EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
            }
            // The next case starts with a new block, so no buffered value or earlier output
            // carries over.
            harness.destroy(block);
        }
    }

    BlockTest::BlockHarness harness{"WeftPluginAlgebraQuaternionInternal-1.2.4"};
};

// Each table row is checked with the pin names of its type. FilterQuaternionInv is run on the rows
// of FilterQuaternionInverse as well.
TEST_F(QuaternionBlocksTest, matchesTheReferenceTable)
{
    BlockTest::Match match;
    match.tolerance = 1e-12;
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/Quaternion.table");
    // The exact count catches a table that was cut short or only partly read; it has to be changed
    // together with the table.
    ASSERT_EQ(41u, cases.size());
    // Each case is taken by value because its type is overwritten below for the second inverse
    // check.
    for (BlockTest::OracleCase c : cases)
    {
        const std::string type = c.type;
        if (type == "FilterQuaternionMult")
            BlockTest::checkOracleCase(harness, c, {"quatA", "quatB"}, {"quatOut"}, match);
        else if (type == "FilterQuaternionPower")
            BlockTest::checkOracleCase(harness, c, {"quatIn", "parameter"}, {"quatOut"}, match);
        else
            BlockTest::checkOracleCase(harness, c, {"quatIn"}, {"quatOut"}, match);
        // The two inverse types compute the same.
        if (type == "FilterQuaternionInverse")
        {
            c.type = "FilterQuaternionInv";
            BlockTest::checkOracleCase(harness, c, {"quatIn"}, {"quatOut"}, match);
        }
    }
}

// The element count alone is not enough: a 2x2 matrix is dropped although it holds four values,
// and so is an empty matrix. For the product, one wrong operand is enough to suppress the output.
TEST_F(QuaternionBlocksTest, acceptsRowsAndColumnsOfFourOnly)
{
    run({
        {"FilterQuaternionConjugate",
         {{"quatIn", matrix(4, 1, {1, 2, 3, 4})}},
         quat(1, -2, -3, -4)},
        {"FilterQuaternionConjugate", {{"quatIn", matrix(2, 2, {1, 2, 3, 4})}}, std::nullopt},
        {"FilterQuaternionExp", {{"quatIn", matrix(1, 3, {1, 2, 3})}}, std::nullopt},
        {"FilterQuaternionLog", {{"quatIn", CvxMatrixXd()}}, std::nullopt},
        {"FilterQuaternionMult",
         {{"quatA", matrix(4, 1, {0, 1, 0, 0})}, {"quatB", quat(0, 0, 1, 0)}},
         quat(0, 0, 0, 1)},
        {"FilterQuaternionMult",
         {{"quatA", quat(0, 1, 0, 0)}, {"quatB", matrix(2, 2, {0, 0, 1, 0})}},
         std::nullopt},
        {"FilterQuaternionPower",
         {{"quatIn", matrix(4, 1, {1, 2, 3, 4})}, {"parameter", matrix(1, 1, {1})}},
         quat(1, 2, 3, 4)},
    });
}

// An expected CvxMatrixXd() is not the same as std::nullopt: the inverse and the logarithm of zero
// do send a value, an empty matrix with the input's time stamp. A block that sent nothing would
// fail these cases.
TEST_F(QuaternionBlocksTest, zeroAndScalarQuaternions)
{
    // The logarithm of (0, 1, 0, 0) has the angle acos(0) = pi / 2.
    const double pi = 3.141592653589793;
    run({
        {"FilterQuaternionInverse", {{"quatIn", quat(0, 0, 0, 0)}}, CvxMatrixXd()},
        {"FilterQuaternionInv", {{"quatIn", quat(0, 0, 0, 0)}}, CvxMatrixXd()},
        {"FilterQuaternionLog", {{"quatIn", quat(0, 0, 0, 0)}}, CvxMatrixXd()},
        {"FilterQuaternionInverse", {{"quatIn", quat(2, 0, 0, 0)}}, quat(0.5, 0, 0, 0)},
        {"FilterQuaternionInv", {{"quatIn", quat(0, 2, 0, 0)}}, quat(0, -0.5, 0, 0)},
        {"FilterQuaternionLog", {{"quatIn", quat(2, 0, 0, 0)}}, quat(std::log(2.0), 0, 0, 0)},
        {"FilterQuaternionLog", {{"quatIn", quat(-2, 0, 0, 0)}}, quat(std::log(2.0), 0, 0, 0)},
        {"FilterQuaternionLog", {{"quatIn", quat(0, 1, 0, 0)}}, quat(0, pi / 2, 0, 0)},
        {"FilterQuaternionExp", {{"quatIn", quat(0, 0, 0, 0)}}, quat(1, 0, 0, 0)},
        {"FilterQuaternionExp", {{"quatIn", quat(1, 0, 0, 0)}}, quat(std::exp(1.0), 0, 0, 0)},
    });
}

// The scalar cases follow std::pow, including infinity for 0^-1 and NaN for (-4)^0.5. Of the 2x3
// parameter only the leading 0.5 counts, so 4 becomes 2; an empty parameter has no such element
// and the pass sends nothing.
TEST_F(QuaternionBlocksTest, powersOfScalarQuaternionsAndTheirParameter)
{
    const auto power = [](CvxMatrixXd q, CvxMatrixXd t) {
        return std::vector<std::pair<const char*, CvxMatrixXd>>{{"quatIn", q}, {"parameter", t}};
    };
    const char* type = "FilterQuaternionPower";
    run({
        {type, power(quat(0, 0, 0, 0), matrix(1, 1, {0})), quat(1, 0, 0, 0)},
        {type, power(quat(0, 0, 0, 0), matrix(1, 1, {2})), quat(0, 0, 0, 0)},
        {type, power(quat(0, 0, 0, 0), matrix(1, 1, {-1})), quat(inf, 0, 0, 0)},
        {type, power(quat(-2, 0, 0, 0), matrix(1, 1, {3})), quat(-8, 0, 0, 0)},
        {type, power(quat(-4, 0, 0, 0), matrix(1, 1, {0.5})), quat(nan, 0, 0, 0)},
        {type, power(quat(4, 0, 0, 0), matrix(2, 3, {0.5, 9, 9, 9, 9, 9})), quat(2, 0, 0, 0)},
        {type, power(quat(4, 0, 0, 0), CvxMatrixXd()), std::nullopt},
    });
}

// Swapping the operands flips the sign, i * j = k but j * i = -k, so a block that exchanged its
// inputs would fail here.
TEST_F(QuaternionBlocksTest, productIsHamiltonsWithTheFirstInputOnTheLeft)
{
    run({
        {"FilterQuaternionMult",
         {{"quatA", quat(0, 1, 0, 0)}, {"quatB", quat(0, 0, 1, 0)}},
         quat(0, 0, 0, 1)},
        {"FilterQuaternionMult",
         {{"quatA", quat(0, 0, 1, 0)}, {"quatB", quat(0, 1, 0, 0)}},
         quat(0, 0, 0, -1)},
    });
}

// Three passes on one block: a first input alone, a second input alone, then both together. Only
// the last may send a result, and it must be built from the two values of that pass.
TEST_F(QuaternionBlocksTest, aLoneValueIsNeverPairedLater)
{
    for (const auto& [type, first, second] :
         {std::make_tuple("FilterQuaternionMult", "quatA", "quatB"),
          std::make_tuple("FilterQuaternionPower", "quatIn", "parameter")})
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        block.feed(first, quat(0, 1, 0, 0), 1.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
        // The same 1x4 value serves both types: the product takes it as a quaternion, the power
        // reads its first element, 2, as the exponent. Pairing it with the value of the first pass
        // would give an output here.
        block.feed(second, quat(2, 0, 0, 0), 2.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("quatOut")));
        block.feed(first, quat(0, 0, 1, 0), 3.0);
        // Multiplying by (1, 0, 0, 0) and raising to the power 1 both leave the first input
        // unchanged, so one expected value fits both types.
        block.feed(second, quat(1, 0, 0, 0), 4.0);
        harness.pass();
        BlockTest::Match match;
        // The power goes through cos(pi / 2), which is about 6e-17 in doubles rather than 0, so an
        // exact comparison would fail.
        match.tolerance = 1e-15;
        EXPECT_TRUE(BlockTest::isOutput(block.output("quatOut"), quat(0, 0, 1, 0), 3.0, match));
        harness.destroy(block);
    }
}

} // namespace
