// The oracle table reader, on a table written by make_reader_table.py, and
// the cases of that table run through a block.
#include "BlockTest/OracleTable.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace
{

using BlockTest::matrix;

// ORACLE_DIR is a string literal set by the build, joined to the file name by the compiler.
const std::string Table = ORACLE_DIR "/ReaderCases.table";

// Zero tolerance plus the sign of zero, so that a number changed by writing and reading shows up.
// NaNs still match each other whatever their bits.
BlockTest::Match bitExact()
{
    BlockTest::Match match;
    match.signOfZero = true;
    return match;
}

TEST(OracleTableTest, ReadsEveryNumberBackExactly)
{
    const std::vector<BlockTest::OracleCase> cases = BlockTest::readOracleTable(Table);
    ASSERT_EQ(cases.size(), 4u);
    const BlockTest::OracleCase& values = cases[0];
    EXPECT_EQ(values.type, "FilterGain");
    EXPECT_EQ(values.name, "exact_values");
    EXPECT_EQ(values.where, Table + ":2");
    ASSERT_EQ(values.inputs.size(), 1u);
    ASSERT_EQ(values.outputs.size(), 1u);
    // Inputs are optional values, so this must hold before the matrix is dereferenced below.
    ASSERT_TRUE(values.inputs[0]);

    // Numbers that a careless text format loses: fractions without an exact binary form, the
    // neighbour of 1, the largest and the smallest positive double, negative zero, NaN and both
    // infinities.
    const CvxMatrixXd expected = matrix(
        1, 9,
        {1.0 / 3.0, 0.1, std::nextafter(1.0, 2.0), std::numeric_limits<double>::max(),
         std::numeric_limits<double>::denorm_min(), -0.0, std::numeric_limits<double>::quiet_NaN(),
         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    EXPECT_TRUE(BlockTest::matricesMatch(expected, *values.inputs[0], bitExact()));
    // Element 5 is the -0.0 of the list, checked directly as well, without relying on the
    // comparison.
    EXPECT_TRUE(std::signbit((*values.inputs[0])(0, 5)));
    // The same nine numbers as a column, which shows that the reader keeps rows and columns apart.
    EXPECT_TRUE(BlockTest::matricesMatch(expected.transpose(), *cases[1].inputs[0], bitExact()));

    // An empty matrix keeps its shape and is a value; an absent input or output, as in the next
    // checks, is not.
    EXPECT_EQ(cases[2].inputs[0]->rows(), 0);
    EXPECT_EQ(cases[2].inputs[0]->cols(), 3);
    EXPECT_FALSE(cases[2].outputs[0]);
    EXPECT_FALSE(cases[3].inputs[0]);
}

TEST(OracleTableTest, RunsItsCasesThroughABlock)
{
    BlockTest::BlockHarness harness(BlockTest::testPluginFile("WeftPluginHarnessCheck-1.0.0"));
    // All cases share one harness, so each has to remove its block again; the last line checks
    // that none is left.
    for (const BlockTest::OracleCase& oracle : BlockTest::readOracleTable(Table))
        BlockTest::checkOracleCase(harness, oracle, {"in"}, {"out"}, bitExact());
    EXPECT_FALSE(harness.getFlow().hasCreatedFilters());
}

TEST(OracleTableTest, SkipsCommentsAndBlankLines)
{
    // Skipped lines still count: the case is the fourth line, hence "t:4". It has no input, and
    // its output is a 1 x 1 matrix holding 2.
    std::istringstream in("# a comment\n\n   \nFilterX one none -> 1 1 2\n");
    const std::vector<BlockTest::OracleCase> cases = BlockTest::parseOracleTable(in, "t");
    ASSERT_EQ(cases.size(), 1u);
    EXPECT_EQ(cases[0].where, "t:4");
    EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {2}), *cases[0].outputs[0]));
}

// Each line breaks one rule, and the message must name the place. "1 2 1 -> none" needs two
// elements and takes "->" for the second. "2 2 1 -> none" needs four where only three words are
// left, so it is refused by its size.
TEST(OracleTableTest, RefusesMalformedCasesNamingTheLine)
{
    const struct
    {
        const char* line;
        const char* message;
    } cases[] = {
        {"FilterX", "t:1: missing case name"},
        {"FilterX a 1 1 1", "t:1: missing \"->\""},
        {"FilterX a 1 1 1 ->", "t:1: no output"},
        {"FilterX a 1 1 x -> none", "t:1: 'x' is not a number"},
        {"FilterX a 1 1 1.5x -> none", "t:1: '1.5x' is not a number"},
        {"FilterX a 1 2 1 -> none", "t:1: '->' is not a number"},
        {"FilterX a -1 1 -> none", "t:1: '-1' is not a row count"},
        {"FilterX a 1 b -> none", "t:1: 'b' is not a column count"},
        {"FilterX a 9999999999 1 -> none", "t:1: '9999999999' is not a row count"},
        {"FilterX a 2 2 1 -> none", "t:1: a 2 x 2 matrix has more elements than the line"},
        {"FilterX a 1 1 1 -> 1", "t:1: missing column count"},
    };
    for (const auto& c : cases)
    {
        std::istringstream in(c.line);
        BlockTest::expectFailure([&] { BlockTest::parseOracleTable(in, "t"); }, "Bad data format",
                                 c.message);
    }
}

TEST(OracleTableTest, RefusesAMissingFile)
{
    // A missing table must throw; an empty list would let a test pass without running any case.
    EXPECT_THROW(BlockTest::readOracleTable(ORACLE_DIR "/NoSuch.table"), Poco::OpenFileException);
}

} // namespace
