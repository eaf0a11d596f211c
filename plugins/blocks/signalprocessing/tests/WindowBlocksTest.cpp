// The window blocks: their values on rows and on columns, the shapes they
// leave alone, and the time stamps they keep.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using BlockTest::matrix;

// The column count comes from the list, so a case cannot state a wrong length.
CvxMatrixXd rowOf(std::initializer_list<double> values)
{
    return matrix(1, static_cast<Eigen::Index>(values.size()), values);
}

// Input and expected output are both written as rows; the test transposes the two together for the
// column variant.
struct WindowCase
{
    const char* type;
    CvxMatrixXd input;
    CvxMatrixXd expected;
};

class WindowBlocksTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginSignalProcessingInternal-1.3.3"};
};

TEST_F(WindowBlocksTest, weighRowsAndColumnsAlike)
{
    // The windows span n - 1 steps, so both ends get the end weight. Hanning on four elements has
    // 0.5 (1 - cos(2 pi / 3)) = 0.75 inside and 0 outside. Two elements are both ends: Hamming
    // turns (3, 5) into 0.08 times each, (0.24, 0.4).
    const std::vector<WindowCase> cases = {
        {"FilterHanningWindow", rowOf({1, 1, 1, 1, 1}), rowOf({0, 0.5, 1, 0.5, 0})},
        {"FilterHanningWindow", rowOf({1, 1, 1, 1}), rowOf({0, 0.75, 0.75, 0})},
        {"FilterHammingWindow", rowOf({1, 1, 1}), rowOf({0.08, 1, 0.08})},
        {"FilterBlackmanWindow", rowOf({1, 1, 1}), rowOf({0, 1, 0})},
        {"FilterHanningWindow", rowOf({3, 5}), rowOf({0, 0})},
        {"FilterHammingWindow", rowOf({3, 5}), rowOf({0.24, 0.4})},
        {"FilterBlackmanWindow", rowOf({3, 5}), rowOf({0, 0})},
        {"FilterHammingWindow", rowOf({2, -4, 6, 8}), rowOf({0.16, -4 * 0.77, 6 * 0.77, 0.64})},
    };
    BlockTest::Match match;
    // Not zero, because the cosine sums round: the Blackman end weight 0.42 - 0.5 + 0.08 need not
    // come out as exactly 0.
    match.tolerance = 1e-15;
    for (const WindowCase& c : cases)
        for (const bool column : {false, true})
        {
            SCOPED_TRACE(std::string(c.type) + " of " + std::to_string(c.input.size()) +
                         (column ? " as a column" : " as a row"));
            BlockTest::TestedBlock& block = harness.create(c.type);
            // The transpose is turned into a matrix so that both branches of the conditional have
            // the same type.
            const CvxMatrixXd input = column ? CvxMatrixXd(c.input.transpose()) : c.input;
            const CvxMatrixXd expected = column ? CvxMatrixXd(c.expected.transpose()) : c.expected;
            block.feed("input", input, 12.5);
            harness.pass();
            EXPECT_TRUE(BlockTest::isOutput(block.output("output"), expected, 12.5, match));
            // A pass without a new input must not send the previous result again.
            harness.pass();
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
            harness.destroy(block);
        }
}

TEST_F(WindowBlocksTest, matchTheReferenceWindows)
{
    BlockTest::Match match;
    match.tolerance = 1e-14;
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/Windows.table");
    // Stops the test if the table is incomplete, which the loop alone would accept silently.
    ASSERT_EQ(33u, cases.size());
    // Taken by value, since the loop body overwrites the matrices with their transposes.
    for (BlockTest::OracleCase c : cases)
    {
        BlockTest::checkOracleCase(harness, c, {"input"}, {"output"}, match);
        // The same window on the column.
        c.inputs[0] = CvxMatrixXd(c.inputs[0]->transpose());
        // The explicit matrix is a full copy; an Eigen transpose only views its source, which is
        // being overwritten here.
        c.outputs[0] = CvxMatrixXd(c.outputs[0]->transpose());
        BlockTest::checkOracleCase(harness, c, {"input"}, {"output"}, match);
    }
}

TEST_F(WindowBlocksTest, sendNothingForWhatIsNotAVector)
{
    // A single element is refused too: with n = 1 the n - 1 steps of the window would be 0. The 0
    // x 4 matrix has columns but no elements.
    const std::vector<CvxMatrixXd> inputs = {matrix(2, 2, {1, 2, 3, 4}), matrix(1, 1, {1}),
                                             CvxMatrixXd(0, 0), CvxMatrixXd(0, 4),
                                             CvxMatrixXd::Zero(3, 2)};
    for (const char* type : {"FilterBlackmanWindow", "FilterHammingWindow", "FilterHanningWindow"})
    {
        // One block receives all the inputs in turn, so a refused one must not disturb the next.
        BlockTest::TestedBlock& block = harness.create(type);
        for (const CvxMatrixXd& input : inputs)
        {
            SCOPED_TRACE(std::string(type) + " on " + std::to_string(input.rows()) + " x " +
                         std::to_string(input.cols()));
            block.feed("input", input, 1.0);
            harness.pass();
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("output")));
        }
        // The value was consumed: a vector afterwards goes through.
        block.feed("input", rowOf({1, 1, 1}), 2.0);
        harness.pass();
        // Only the presence of an output matters here; the weights are checked in the tests above.
        EXPECT_TRUE(block.output("output").has_value());
        harness.destroy(block);
    }
}

} // namespace
