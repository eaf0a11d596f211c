// The block harness on the blocks of a plug-in made for it: what it records,
// how it reaches properties, and the rule breakers it must catch.
#include "BlockTest/BlockHarness.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{

using BlockTest::isNoOutput;
using BlockTest::isOutput;
using BlockTest::matrix;

// The plug-in that supplies the sample blocks created below, from FilterGain to FilterTextShout.
const std::string File = BlockTest::testPluginFile("WeftPluginHarnessCheck-1.0.0");

// Each test gets a fresh harness, so the default block name 'block' is free at its start.
class BlockHarnessTest : public ::testing::Test
{
protected:
    BlockTest::BlockHarness harness{File};
};

// Three passes, the middle one without input, must leave three history entries: value, nothing,
// value. A silent pass is recorded as an empty entry, so the index in the history is the number of
// the pass.
TEST_F(BlockHarnessTest, RecordsEachPassOfEachOutput)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    block.feed("in", matrix(1, 2, {1, 2}), 3.5);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 2, {1, 2}), 3.5));
    // Nothing was fed since the last pass, so the earlier value must not show up again as an
    // output.
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));
    block.feed("in", matrix(1, 1, {4}), 5);
    harness.pass();

    const std::vector<BlockTest::PassOutput>& history = block.outputs("out");
    // Stops the test on a wrong length, before the entries are indexed.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_TRUE(isOutput(history[0], matrix(1, 2, {1, 2}), 3.5));
    EXPECT_TRUE(isNoOutput(history[1]));
    EXPECT_TRUE(isOutput(history[2], matrix(1, 1, {4}), 5));
    // The value held by the pin is the one recorded last.
    EXPECT_TRUE(isOutput(history[2], block.heldValue("out"), 5));
}

// Both feeds are queued for the same pass. The output holds one value, so the second, 2 at time 2,
// is what remains visible after it.
TEST_F(BlockHarnessTest, SendsTheValuesOfOnePassInOrderIntoOneHeldValue)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    block.feed("in", matrix(1, 1, {1}), 1);
    block.feed("in", matrix(1, 1, {2}), 2);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 1, {2}), 2));
}

TEST_F(BlockHarnessTest, ReachesPropertiesAndCommandsByName)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    block.set("gain", "2.5");
    EXPECT_EQ(block.get("gain"), "2.5");
    block.feed("in", matrix(1, 1, {2}), 1);
    harness.pass();
    // The gain set as text is at work in the pass: 2 times 2.5 gives 5.
    EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 1, {5}), 1));

    block.command("reset");
    block.command("reset");
    // The block counts its resets in a property, which shows that both commands arrived.
    EXPECT_EQ(block.get("resets"), "2");
}

TEST_F(BlockHarnessTest, ReportsFailuresByNameAndText)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    // A refused value must leave the property as it was, here at 1, so the get below belongs to
    // this check.
    BlockTest::expectFailure([&] { block.set("gain", "20"); }, "Out of range",
                             "20 does not fit in [0;10], (step : 0)");
    EXPECT_EQ(block.get("gain"), "1");
    // 'gain' exists, but as a property: a name of the wrong kind is refused as a command here and
    // as a matrix input below.
    BlockTest::expectFailure([&] { block.command("gain"); }, "Invalid argument",
                             "'gain' of block is not a command");
    BlockTest::expectFailure([&] { block.feed("gain", matrix(1, 1, {1}), 1); }, "Not found",
                             "block has no matrix input 'gain'");
    // No name is given, so the second block asks for the default name that the first one still
    // holds.
    BlockTest::expectFailure([&] { harness.create("FilterGain"); }, "Exists",
                             "A filter named 'block' is already managed by manager 'BlockTest'");
}

TEST_F(BlockHarnessTest, LeavesUnlinkedPinsAlone)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    block.unlink("in");
    BlockTest::expectFailure([&] { block.feed("in", matrix(1, 1, {1}), 1); }, "Illegal state",
                             "block's input 'in' is unlinked");
    // The pass must still run with the input unlinked, and record an empty output.
    harness.pass();
    EXPECT_TRUE(isNoOutput(block.output("out")));

    BlockTest::TestedBlock& quiet = harness.create("FilterQuietChange", "quiet");
    quiet.unlink("out");
    harness.passes(3); // changes without flushing are nobody's business here
    // heldValue reads the pin itself, so it works without a link: three passes have brought the
    // value to 3.
    EXPECT_EQ(quiet.heldValue("out")(0, 0), 3.0);
}

TEST_F(BlockHarnessTest, CatchesABlockThatWritesIntoItsInput)
{
    BlockTest::TestedBlock& block = harness.create("FilterWritesInput");
    block.feed("in", matrix(1, 1, {3}), 1);
    // The macro catches the failure reported inside the pass and demands exactly one with this
    // text; a pass that reports nothing fails the test.
    EXPECT_NONFATAL_FAILURE(harness.pass(), "block block wrote into its input 'in'");
}

TEST_F(BlockHarnessTest, CatchesABlockThatChangesItsOutputWithoutFlushing)
{
    harness.create("FilterQuietChange");
    // The first pass has to go by without a failure; the rule is seen broken in the second.
    harness.pass();
    EXPECT_NONFATAL_FAILURE(harness.pass(),
                            "block block changed its output 'out' in a pass that did not flush it");
}

// The input's storage is reused between passes, so a block that keeps a pointer instead of a copy
// sees its old input change. The 0 in place of 3 fits a difference of 4 and 4 instead of 4 and 1.
TEST_F(BlockHarnessTest, ABlockKeepingAPointerToItsInputSeesItOverwritten)
{
    BlockTest::TestedBlock& block = harness.create("FilterKeepsInput");
    block.feed("in", matrix(1, 1, {1}), 1);
    harness.pass();
    block.feed("in", matrix(1, 1, {4}), 2);
    harness.pass();
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(isOutput(block.output("out"), matrix(1, 1, {3}), 2)),
                            "element (0, 0) is 0, expected 3");
}

TEST_F(BlockHarnessTest, DestroyedBlocksLeaveTheFlow)
{
    BlockTest::TestedBlock& block = harness.create("FilterGain");
    harness.destroy(block);
    EXPECT_FALSE(harness.getFlow().hasFilters());
    // Takes the default name again, which works only once the first block has given it up, and
    // shows that the flow still runs after a removal.
    BlockTest::TestedBlock& again = harness.create("FilterGain");
    again.feed("in", matrix(1, 1, {1}), 1);
    harness.pass();
    EXPECT_TRUE(isOutput(again.output("out"), matrix(1, 1, {1}), 1));
}

} // namespace

// Text pins follow the rules of matrix pins: one history entry per pass, empty when nothing came,
// and the same error for an unlinked input. The block here has a text output and a matrix output,
// fed by the same input.
TEST_F(BlockHarnessTest, LinksTextPinsLikeMatrixPins)
{
    BlockTest::TestedBlock& block = harness.create("FilterTextShout");
    block.feedText("in", "hey", 2.5);
    harness.pass();
    ASSERT_TRUE(block.textOutput("out").has_value());
    EXPECT_EQ(block.textOutput("out")->value, "hey!");
    EXPECT_EQ(block.textOutput("out")->time, 2.5);
    // The length is that of the input "hey", not of the shouted "hey!".
    EXPECT_TRUE(isOutput(block.output("length"), matrix(1, 1, {3}), 2.5));
    harness.pass();
    EXPECT_FALSE(block.textOutput("out").has_value());
    // An empty text is still a value and must give an output, "!", unlike the pass before it that
    // had no input.
    block.feedText("in", "", 4);
    harness.pass();

    const std::vector<BlockTest::TextOutput>& history = block.textOutputs("out");
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[0]->value, "hey!");
    EXPECT_FALSE(history[1].has_value());
    EXPECT_EQ(history[2]->value, "!");

    // Matrix and text pins are looked up separately: each kind of access reports a pin of the
    // other kind as not found.
    BlockTest::expectFailure([&] { block.feed("in", matrix(1, 1, {1}), 1); }, "Not found",
                             "block has no matrix input 'in'");
    BlockTest::expectFailure([&] { block.textOutput("length"); }, "Not found",
                             "block has no text output 'length'");
    block.unlink("in");
    BlockTest::expectFailure([&] { block.feedText("in", "x", 1); }, "Illegal state",
                             "block's input 'in' is unlinked");
}
