// The orientation utilities: relative attitude, the captured reference and
// the rotation matrix of a quaternion.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using BlockTest::matrix;

namespace
{

// Quarter turns about z and x.
const CvxMatrixXd rz = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
const CvxMatrixXd rx = matrix(3, 3, {1, 0, 0, 0, 0, -1, 0, 1, 0});

// The harness is declared before the block because members are initialised in that order and the
// block is created from it.
class RelativeAttitudeTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginOrientationUtils-1.3.1"};
    BlockTest::TestedBlock& block = harness.create("FilterRelativeAttitude");
};

// A 1x9 row holds a whole matrix and passes unchanged, while a 2x3 input has only six values and
// gives no output, also without disturbing the remembered shape.
TEST_F(RelativeAttitudeTest, passesMatThroughInItsShapeUntilARefComes)
{
    const CvxMatrixXd row = matrix(1, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9});
    block.feed("mat", row, 2.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("rel"), row, 2.0));
    block.feed("mat", matrix(2, 3, {1, 2, 3, 4, 5, 6}), 3.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("rel")));
    // A reference of the wrong size counts as received but leaves the
    // identity; the result keeps the shape last passed through.
    block.feed("ref", matrix(2, 2, {0, 1, 1, 0}), 4.0);
    block.feed("mat", rx, 5.0);
    harness.pass();
    // Views the nine stored values of rx as one row, the shape in which the block is still
    // expected to answer.
    const CvxMatrixXd rxRow = Eigen::Map<const CvxMatrixXd>(rx.data(), 1, 9);
    EXPECT_TRUE(BlockTest::isOutput(block.output("rel"), rxRow, 5.0));
}

// Order 0 gives ref transposed times mat, order 1 gives mat times ref transposed. Turns about
// different axes do not commute, so the results differ: the first rows are (0, 0, -1) and (0, 1,
// 0).
TEST_F(RelativeAttitudeTest, ordersFollowMultOrderWhenTheRefCame)
{
    const struct
    {
        const char* order;
        CvxMatrixXd expected;
    } cases[] = {{"0", rz.transpose() * rx}, {"1", rx * rz.transpose()}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.order);
        // Set before the reference is fed, because the block takes up a new order only when a
        // reference arrives.
        block.set("multOrder", c.order);
        block.feed("ref", rz, 1.0);
        block.feed("mat", rx, 2.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("rel"), c.expected, 2.0));
        // No reference is fed here, so the earlier one must have been kept. Against itself it
        // gives the identity in either order.
        block.feed("mat", rz, 3.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("rel"), CvxMatrixXd::Identity(3, 3), 3.0));
    }
    // Without a new reference the order in force stays.
    block.set("multOrder", "0");
    block.feed("mat", rx, 4.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("rel"), rx * rz.transpose(), 4.0));
}

class SetReferenceTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginOrientationUtils-1.3.1"};
    BlockTest::TestedBlock& block = harness.create("FilterSetReference");
};

// The steps share one block, so each relies on the state left by those before it and they can't be
// reordered. The second set arrives while a reference is in force and must capture the raw rx, not
// the relative result, as the following step shows.
TEST_F(SetReferenceTest, goesThroughItsThreeStates)
{
    const CvxMatrixXd wide = CvxMatrixXd::Ones(3, 4);
    const struct
    {
        const char* command;
        CvxMatrixXd in;
        bool emits;
        CvxMatrixXd expected;
    } steps[] = {
        {nullptr, rx, true, rx},                          // pass-through
        {nullptr, wide, false, {}},                       // dropped in every state
        {"set", wide, false, {}},                         // capture pending stays
        {nullptr, rz, true, CvxMatrixXd::Identity(3, 3)}, // captures rz
        {nullptr, rx, true, rz.transpose() * rx},         // relative
        {"set", rx, true, CvxMatrixXd::Identity(3, 3)},   // captures rx
        {nullptr, rz, true, rx.transpose() * rz},
        {"clear", rz, true, rz}, // pass-through again
    };
    double time = 0.0;
    for (const auto& step : steps)
    {
        // The trace prints the time before it is advanced, which is the index of the step; the
        // stamp fed is one higher.
        SCOPED_TRACE(time);
        if (step.command)
            block.command(step.command);
        block.feed("in", step.in, ++time);
        harness.pass();
        if (step.emits)
        {
            EXPECT_TRUE(BlockTest::isOutput(block.output("out"), step.expected, time));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
        }
    }
}

// Passes run on a thread of their own while this thread runs the commands.
TEST_F(SetReferenceTest, commandsFromAnotherThreadWhilePassesRun)
{
    std::atomic<bool> stop{false};
    std::atomic<int> passesRun{0};
    std::thread worker(
        [&]
        {
            while (!stop)
            {
                block.feed("in", rx, 1.0);
                harness.pass();
                ++passesRun;
            }
        });
    // Runs at least 100 command pairs and goes on until 100 passes are done, so a slow start of
    // the worker can't leave the two without overlap.
    for (int i = 0; i < 100 || passesRun < 100; ++i)
    {
        block.command("set");
        block.command("clear");
    }
    block.command("set");
    const int before = passesRun;
    // The pass in progress when the command is given may have begun before it. Waiting for two
    // more completions guarantees one pass that began afterwards, so the last output is relative
    // to rx; waiting for one would not.
    while (passesRun < before + 2)
        std::this_thread::yield();
    stop = true;
    // The outputs are read only after the join, when no pass can still be adding to them.
    worker.join();
    // Every pass sent rx (pass-through) or the identity (relative to rx).
    for (const BlockTest::PassOutput& output : block.outputs("out"))
    {
        // Every input is a 3x3 matrix, so a pass without output would be an error whichever
        // command it met. The check also has to come before the value is read.
        ASSERT_TRUE(output);
        EXPECT_TRUE(BlockTest::matricesMatch(rx, output->value) ||
                    BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3), output->value))
            << output->value;
    }
    EXPECT_TRUE(
        BlockTest::matricesMatch(CvxMatrixXd::Identity(3, 3), block.outputs("out").back()->value));
}

class QuaternionToDCMTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{"WeftPluginOrientationUtilsInternal-1.3.1"};
};

TEST_F(QuaternionToDCMTest, matchesTheReferenceRotations)
{
    BlockTest::Match match;
    match.tolerance = 1e-12;
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/QuaternionToDCM.table");
    // Pins the size of the table, so that a shortened or empty one can't pass by checking less.
    ASSERT_EQ(9u, cases.size());
    for (const BlockTest::OracleCase& c : cases)
        BlockTest::checkOracleCase(harness, c, {"Input"}, {"Output"}, match);
}

// The shape matters and not just the count: a 2x2 input also has four values but gives no output.
// The quaternion is not normalised, so the matrix scales with its squared norm: (2, 0, 0, 0) gives
// 4 times the identity. The scalar comes first, which makes (0, 0, 0, 1) a half turn about z.
TEST_F(QuaternionToDCMTest, takesRowsAndColumnsOfFour)
{
    const struct
    {
        CvxMatrixXd in;
        bool emits;
        CvxMatrixXd expected;
    } cases[] = {
        {matrix(1, 4, {1, 0, 0, 0}), true, CvxMatrixXd::Identity(3, 3)},
        {matrix(4, 1, {2, 0, 0, 0}), true, 4 * CvxMatrixXd::Identity(3, 3)},
        {matrix(4, 1, {0, 0, 0, 1}), true, matrix(3, 3, {-1, 0, 0, 0, -1, 0, 0, 0, 1})},
        {matrix(2, 2, {1, 0, 0, 0}), false, {}},
        {CvxMatrixXd(), false, {}},
    };
    BlockTest::TestedBlock& block = harness.create("FilterQuaternionToDCM");
    double time = 0.0;
    for (const auto& c : cases)
    {
        block.feed("Input", c.in, ++time);
        harness.pass();
        if (c.emits)
        {
            EXPECT_TRUE(BlockTest::isOutput(block.output("Output"), c.expected, time));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("Output")));
        }
    }
}

// Each plug-in must list exactly its own block types; the quaternion conversion belongs to the
// internal one.
TEST(OrientationPluginsTest, registerTheirBlockTypes)
{
    BlockTest::BlockHarness utils("WeftPluginOrientationUtils-1.3.1");
    BlockTest::expectPluginDescription(utils, {"OrientationUtils",
                                               "1.3.1",
                                               "Tue 06/27/2017",
                                               {"FilterRelativeAttitude", "FilterSetReference"}});
    BlockTest::BlockHarness internal("WeftPluginOrientationUtilsInternal-1.3.1");
    BlockTest::expectPluginDescription(
        internal,
        {"OrientationUtilsInternal", "1.3.1", "Tue 06/27/2017", {"FilterQuaternionToDCM"}});
}

} // namespace
