// Size rules and exact results of the arithmetic blocks of both plug-ins,
// and how the two-input blocks wait for their second value.
#include "ArithmeticTestSupport.h"

#include <limits>

namespace
{

using namespace ArithmeticTest;
using BlockTest::matrix;
using Matrix = CvxMatrixXd;

// One block type, what to feed it and what it must send. Each case runs on a block of its own, so
// the order of the rows does not matter.
struct RuleCase
{
    const char* type;
    const char* name;
    // In the order in which pinsOf lists the input pins of the type.
    std::vector<Matrix> inputs;
    // Without a value the block must send nothing, which differs from sending an empty matrix.
    std::optional<Matrix> expected;
};

// Eigen does not initialise the elements of a matrix built from sizes, so at least one of the two
// must be 0, as in each call here.
Matrix empty(Eigen::Index rows, Eigen::Index cols)
{
    return Matrix(rows, cols);
}

// Elements are listed row by row: the first row is 1, 2, 3, the second 4, 5, 6.
const Matrix m2x3 = matrix(2, 3, {1, 2, 3, 4, 5, 6});
// The last element is 10 because 9 would make the matrix singular. The determinant is 1*(50-48) -
// 2*(40-42) + 3*(32-35) = -3 and the trace 1+5+10 = 16.
const Matrix m3x3 = matrix(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 10});
// The same three values as a row and as a column, to tell blocks that accept either shape from
// those that insist on matching ones.
const Matrix row3 = matrix(1, 3, {1, 2, 3});
const Matrix col3 = matrix(3, 1, {1, 2, 3});
const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

// Runs the cases on one harness and compares what was sent with what was expected. A failing case
// is reported with its type and name, and the remaining cases still run.
void checkRules(const std::string& plugin, const std::vector<RuleCase>& cases)
{
    BlockTest::BlockHarness harness(plugin);
    BlockTest::Match match;
    match.tolerance = 1e-12;
    for (const RuleCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " " + c.name);
        const std::optional<Matrix> result = runOnce(harness, c.type, c.inputs);
        // The message reads *result only when the expectation fails, which is exactly when result
        // holds a matrix.
        if (!c.expected)
            EXPECT_FALSE(result) << "sent\n" << *result;
        else if (!result)
            ADD_FAILURE() << "sent nothing";
        else
            EXPECT_TRUE(BlockTest::matricesMatch(*c.expected, *result, match));
    }
}

// Blocks with nearly the same job differ at the edges, and these rows pin that down. For a 0x0
// input FilterMatrixDet sends nothing while FilterMatrixDeterminant sends 1, the value of an empty
// product. FilterMatrixDiag builds a matrix from a row or column and extracts the diagonal from a
// square one; 1x1 gives the same either way, 1x0 counts as a vector and gives 0x0, and 0x0 counts
// as square and gives 0x1. FilterMatrixDiagonal just extracts, so a row yields its first element
// alone.
TEST(ArithmeticRulesTest, InternalBlocks)
{
    const Matrix i2 = Matrix::Identity(2, 2);
    // The expected values can be checked by hand. The determinant of (4, 7; 2, 6) is 24-14 = 10,
    // so its inverse is (6, -7; -2, 4) / 10. The scalar product of the 2x2 pair sums element by
    // element: 5+12+21+32 = 70. A 2x0 by 0x3 product is a 2x3 matrix of empty sums, hence zeros.
    // For the pseudo-inverse a singular value of 1e-12 lies under the 1e-10 cut-off and becomes 0,
    // while 1e-9 lies above it and becomes 1e9.
    checkRules(
        InternalPlugin,
        {
            {"FilterMatrixInv", "identity", {i2}, i2},
            {"FilterMatrixInv",
             "2x2",
             {matrix(2, 2, {4, 7, 2, 6})},
             matrix(2, 2, {0.6, -0.7, -0.2, 0.4})},
            {"FilterMatrixInv", "empty", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixInv", "wide", {m2x3}, std::nullopt},
            {"FilterMatrixInverse",
             "2x2",
             {matrix(2, 2, {4, 7, 2, 6})},
             matrix(2, 2, {0.6, -0.7, -0.2, 0.4})},
            {"FilterMatrixInverse", "wide", {m2x3}, std::nullopt},
            {"FilterMatrixDet", "3x3", {m3x3}, matrix(1, 1, {-3})},
            {"FilterMatrixDet", "empty", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixDet", "wide", {m2x3}, std::nullopt},
            {"FilterMatrixDeterminant", "3x3", {m3x3}, matrix(1, 1, {-3})},
            {"FilterMatrixDeterminant", "empty", {empty(0, 0)}, matrix(1, 1, {1})},
            {"FilterMatrixDeterminant", "empty wide", {empty(0, 2)}, std::nullopt},
            {"FilterMatrixDeterminant", "wide", {m2x3}, std::nullopt},
            {"FilterMatrixTrace", "3x3", {m3x3}, matrix(1, 1, {16})},
            {"FilterMatrixTrace", "empty", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixTrace", "wide", {m2x3}, std::nullopt},
            {"FilterMatrixTranspose", "2x3", {m2x3}, matrix(3, 2, {1, 4, 2, 5, 3, 6})},
            {"FilterMatrixTranspose", "0x3", {empty(0, 3)}, empty(3, 0)},
            {"FilterMatrixTranspose", "0x0", {empty(0, 0)}, empty(0, 0)},
            {"FilterMatrixProduct", "2x3 by 3x1", {m2x3, col3}, matrix(2, 1, {14, 32})},
            {"FilterMatrixProduct", "2x3 by 2x3", {m2x3, m2x3}, std::nullopt},
            {"FilterMatrixProduct", "empty inner", {empty(2, 0), empty(0, 3)}, Matrix::Zero(2, 3)},
            {"FilterMatrixMult", "row by column", {row3, col3}, matrix(1, 1, {14})},
            {"FilterMatrixMult", "column by column", {col3, col3}, std::nullopt},
            {"FilterScalarProduct",
             "2x2",
             {matrix(2, 2, {1, 2, 3, 4}), matrix(2, 2, {5, 6, 7, 8})},
             matrix(1, 1, {70})},
            {"FilterScalarProduct", "row and column", {row3, col3}, std::nullopt},
            {"FilterScalarProduct", "both empty", {empty(0, 2), empty(0, 2)}, matrix(1, 1, {0})},
            {"FilterMatrixDotProduct", "rows", {row3, row3}, matrix(1, 1, {14})},
            {"FilterMatrixDotProduct", "row and column", {row3, col3}, std::nullopt},
            {"FilterMatrixCross",
             "row with column",
             {matrix(1, 3, {1, 0, 0}), matrix(3, 1, {0, 1, 0})},
             matrix(3, 1, {0, 0, 1})},
            {"FilterMatrixCross",
             "general",
             {row3, matrix(1, 3, {4, 5, 6})},
             matrix(3, 1, {-3, 6, -3})},
            {"FilterMatrixCross", "2x2 A", {matrix(2, 2, {1, 2, 3, 4}), col3}, std::nullopt},
            {"FilterMatrixCross", "2x2 B", {col3, matrix(2, 2, {1, 2, 3, 4})}, std::nullopt},
            {"FilterMatrixDiag", "row", {row3}, matrix(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3})},
            {"FilterMatrixDiag", "column", {col3}, matrix(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3})},
            {"FilterMatrixDiag", "1x1", {matrix(1, 1, {5})}, matrix(1, 1, {5})},
            {"FilterMatrixDiag", "square", {m3x3}, matrix(3, 1, {1, 5, 10})},
            {"FilterMatrixDiag", "1x0", {empty(1, 0)}, empty(0, 0)},
            {"FilterMatrixDiag", "0x1", {empty(0, 1)}, empty(0, 0)},
            {"FilterMatrixDiag", "0x0", {empty(0, 0)}, empty(0, 1)},
            {"FilterMatrixDiag", "2x3", {m2x3}, std::nullopt},
            {"FilterMatrixDiag", "2x0", {empty(2, 0)}, std::nullopt},
            {"FilterMatrixDiagonal", "2x3", {m2x3}, matrix(2, 1, {1, 5})},
            {"FilterMatrixDiagonal", "row", {row3}, matrix(1, 1, {1})},
            {"FilterMatrixDiagonal", "empty", {empty(0, 3)}, std::nullopt},
            {"FilterMatrixTriu",
             "3x2",
             {matrix(3, 2, {1, 2, 3, 4, 5, 6})},
             matrix(3, 2, {1, 2, 0, 4, 0, 0})},
            {"FilterMatrixTriu", "2x3", {m2x3}, matrix(2, 3, {1, 2, 3, 0, 5, 6})},
            {"FilterMatrixTriu", "empty", {empty(0, 3)}, std::nullopt},
            {"FilterMatrixPseudoInv", "1x1", {matrix(1, 1, {2})}, std::nullopt},
            {"FilterMatrixPseudoInv", "empty", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixPseudoInv",
             "2x3",
             {matrix(2, 3, {1, 0, 0, 0, 1, 0})},
             matrix(3, 2, {1, 0, 0, 1, 0, 0})},
            {"FilterMatrixPseudoInv",
             "under the cut-off",
             {matrix(2, 2, {1, 0, 0, 1e-12})},
             matrix(2, 2, {1, 0, 0, 0})},
            {"FilterMatrixPseudoInv",
             "above the cut-off",
             {matrix(2, 2, {1, 0, 0, 1e-9})},
             matrix(2, 2, {1, 0, 0, 1e9})},
            {"FilterMatrixPseudoInv", "NaN", {matrix(2, 2, {1, nan, 0, 1})}, std::nullopt},
            {"FilterMatrixPseudoInv", "infinity", {matrix(1, 2, {inf, 1})}, std::nullopt},
        });
}

// The counterparts here follow other rules than the internal blocks. FilterMatrixCrossProduct
// sends a row where FilterMatrixCross sends a column, whatever the shape of the operands.
// FilterMatrixPseudoInverse takes a 1x1 input, which FilterMatrixPseudoInv refuses: 2 gives 0.5,
// and 0 gives 0 because it falls under the cut-off. It also answers empty input, with a 0x0 matrix
// even for 0x3. FilterMatrixDiagCreate accepts 1x0 as an empty vector but not 0x0.
TEST(ArithmeticRulesTest, PublicBlocks)
{
    checkRules(
        PublicPlugin,
        {
            {"FilterMatrixCrossProduct",
             "column with row",
             {matrix(3, 1, {1, 0, 0}), matrix(1, 3, {0, 1, 0})},
             matrix(1, 3, {0, 0, 1})},
            {"FilterMatrixCrossProduct",
             "row with column",
             {row3, matrix(3, 1, {4, 5, 6})},
             matrix(1, 3, {-3, 6, -3})},
            {"FilterMatrixCrossProduct", "2x2 B", {col3, matrix(2, 2, {1, 2, 3, 4})}, std::nullopt},
            {"FilterMatrixCrossProduct", "empty A", {empty(0, 3), col3}, std::nullopt},
            {"FilterMatrixDiagCreate", "row", {row3}, matrix(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3})},
            {"FilterMatrixDiagCreate", "1x1", {matrix(1, 1, {5})}, matrix(1, 1, {5})},
            {"FilterMatrixDiagCreate", "1x0", {empty(1, 0)}, empty(0, 0)},
            {"FilterMatrixDiagCreate", "0x0", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixDiagCreate", "2x2", {matrix(2, 2, {1, 2, 3, 4})}, std::nullopt},
            {"FilterMatrixDiagExtract", "2x3", {m2x3}, matrix(2, 1, {1, 5})},
            {"FilterMatrixDiagExtract", "3x3", {m3x3}, matrix(3, 1, {1, 5, 10})},
            {"FilterMatrixDiagExtract", "0x0", {empty(0, 0)}, std::nullopt},
            {"FilterMatrixPseudoInverse", "2", {matrix(1, 1, {2})}, matrix(1, 1, {0.5})},
            {"FilterMatrixPseudoInverse", "0", {matrix(1, 1, {0})}, matrix(1, 1, {0})},
            {"FilterMatrixPseudoInverse", "0x0", {empty(0, 0)}, empty(0, 0)},
            {"FilterMatrixPseudoInverse", "0x3", {empty(0, 3)}, empty(0, 0)},
            {"FilterMatrixPseudoInverse",
             "2x3",
             {matrix(2, 3, {1, 0, 0, 0, 2, 0})},
             matrix(3, 2, {1, 0, 0, 0.5, 0, 0})},
            {"FilterMatrixPseudoInverse",
             "under the cut-off",
             {matrix(2, 2, {1, 0, 0, 1e-12})},
             matrix(2, 2, {1, 0, 0, 0})},
            {"FilterMatrixPseudoInverse", "NaN", {matrix(2, 2, {1, nan, 0, 1})}, std::nullopt},
            {"FilterMatrixPseudoInverse", "infinity", {matrix(3, 1, {1, 2, -inf})}, std::nullopt},
        });
}

// A waits on its pin until B arrives; a mismatch consumes both.
TEST(ArithmeticRulesTest, TwoInputBlocksWaitForB)
{
    // What one pass is fed and what it must send. An input without a value is not fed in that
    // pass, so the block has just what earlier passes left on its pins.
    struct Step
    {
        std::optional<Matrix> a;
        std::optional<Matrix> b;
        std::optional<Matrix> expected;
        // Expected time stamp of the output; not looked at when nothing is expected, hence the
        // zeros.
        double time;
    };
    // Each row of a1 and a2 picks one element of b, so the result tells which A was used: a1 gives
    // (1, 2), a2 gives (3, 1).
    const Matrix a1 = matrix(2, 3, {1, 0, 0, 0, 1, 0});
    const Matrix a2 = matrix(2, 3, {0, 0, 1, 1, 0, 0});
    const Matrix b = matrix(3, 1, {1, 2, 3});
    // Step i feeds A at 10*(i+1) and B five later. A from step 0 is stamped 10, survives the empty
    // step 1 and meets B in step 2, so the output carries 10. In step 5 a 2x3 by 2x3 product is
    // refused; had its A stayed on the pin, step 6 would send (1, 2), and had its B stayed, step 7
    // would pair a2 with it and send nothing.
    const std::vector<Step> steps{
        {a1, std::nullopt, std::nullopt, 0},
        {std::nullopt, std::nullopt, std::nullopt, 0},
        {std::nullopt, b, matrix(2, 1, {1, 2}), 10},
        {std::nullopt, b, std::nullopt, 0},           // B alone waits
        {a2, std::nullopt, matrix(2, 1, {3, 1}), 50}, // with the waiting B
        {a1, a1, std::nullopt, 0},                    // mismatch: both consumed
        {std::nullopt, b, std::nullopt, 0},
        {a2, std::nullopt, matrix(2, 1, {3, 1}), 80},
    };
    for (const char* type : {"FilterMatrixProduct", "FilterMatrixMult"})
    {
        SCOPED_TRACE(type);
        // A fresh harness per type; the steps then share one block, since what stays on its pins
        // between passes is what is tested.
        BlockTest::BlockHarness harness(InternalPlugin);
        const Pins& pins = pinsOf(type);
        BlockTest::TestedBlock& block = harness.create(type);
        double time = 0;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            SCOPED_TRACE("step " + std::to_string(i));
            time += 10;
            if (steps[i].a)
                block.feed(pins.inputs[0], *steps[i].a, time);
            // The later stamp on B reveals a block that uses the wrong time: step 4 must send 50,
            // the time of A, not the 45 of the B that waited since step 3.
            if (steps[i].b)
                block.feed(pins.inputs[1], *steps[i].b, time + 5);
            harness.pass();
            if (steps[i].expected)
                EXPECT_TRUE(BlockTest::isOutput(block.output(pins.output), *steps[i].expected,
                                                steps[i].time));
            else
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(pins.output)));
        }
    }
}

// The scalar outputs are sized once; a refused input leaves the last result.
TEST(ArithmeticRulesTest, RefusedInputKeepsTheHeldResult)
{
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterMatrixTrace");
    // Before any input the output already holds a 1x1 zero, although nothing has been sent.
    EXPECT_EQ(block.heldValue("trace"), matrix(1, 1, {0}));
    block.feed("matrix", m3x3, 1.0);
    harness.pass();
    block.feed("matrix", m2x3, 2.0);
    harness.pass();
    // Nothing is sent for the 2x3 input, yet the pin still holds 1+5+10 = 16 from the first pass.
    // Held and sent values are therefore checked separately.
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("trace")));
    EXPECT_EQ(block.heldValue("trace"), matrix(1, 1, {16}));
}

} // namespace
