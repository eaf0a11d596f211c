// The replay block on a fake clock: pacing by delay or ticks, time stamps, the
// end of the data, reloads, and which controls a loaded file unlocks.
#include "IoFileTestSupport.h"

#include "BlockTest/FakeTimeSource.h"
#include "BlockTest/PassTable.h"
#include "TestSupport.h"

#include "Weft/Core/AbstractProperty.h"

#include <gtest/gtest.h>

using BlockTest::m;
using BlockTest::PassOutput;
using BlockTest::Sample;
using BlockTest::TestedBlock;
using Settings = std::vector<std::pair<std::string, std::string>>;

namespace
{

// The properties that stay read-only until a file is loaded. "Load File" and "IgnoreFirstLines"
// are not among them, since they are set before a load.
const char* const kControls[] = {"Connected", "AutoReplay", "Force Ticks", "WaitTicks",
                                 "SampleDelay"};

// The clock is declared before the harness, so it exists before the first block is created and is
// still there when the harness is destroyed. Each test gets a fixture of its own, but the cases
// looped over within one test share the clock and its list of sleeps.
class ReplayTest : public ::testing::Test
{
protected:
    // The settings in before are applied ahead of the file, for those that decide how it is read,
    // such as "IgnoreFirstLines". The name serves both the block and its file, so a test that
    // loads two blocks side by side gives each its own.
    TestedBlock& load(const std::string& text, const Settings& before = {},
                      const std::string& name = "replay")
    {
        TestedBlock& block = harness.create("FilterReplay", name);
        for (const auto& [property, value] : before)
            block.set(property, value);
        block.set("Load File", folder.write(name + ".txt", text));
        return block;
    }

    bool isWritable(const TestedBlock& block, const std::string& property) const
    {
        return block.filter().getProperty(property).isWritable();
    }

    BlockTest::FakeTimeSource clock;
    BlockTest::BlockHarness harness{IoFileTest::kPlugin};
    TestSupport::TempDir folder;
};

// Nothing for passes - 1 passes, then sample.
std::vector<PassOutput> after(int passes, const Sample& sample)
{
    // passes has to be at least 1, as 0 would turn into a huge size here. after(4, sample) gives
    // three empty entries and then the sample.
    std::vector<PassOutput> outputs(static_cast<std::size_t>(passes - 1));
    outputs.push_back(sample);
    return outputs;
}

// Puts the parts end to end in the order given. One sample, after(2, ...) and after(4, ...) make 1
// + 2 + 4 = 7 passes.
template <class T> std::vector<T> join(std::initializer_list<std::vector<T>> parts)
{
    std::vector<T> joined;
    for (const std::vector<T>& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

} // namespace

TEST_F(ReplayTest, RowsArePacedAndStampedByDelayOrTicks)
{
    struct PacingCase
    {
        std::string name;
        std::string file;
        // Set before the file is loaded, then after it.
        Settings before;
        Settings after;
        std::vector<PassOutput> outputs;
        std::vector<std::int64_t> sleeps;
        std::string connectedAtEnd;
    };
    const std::vector<PassOutput> none = {std::nullopt};
    // With a delay, a pass that outputs a row sleeps once, 10 ms unless "SampleDelay" says
    // otherwise. The pass with the last row already turns "Connected" off, which is why "no delay"
    // ends at "0" after two passes for two rows; "AutoReplay" goes back to the first row and to
    // time 0 instead. With ticks, the first row needs no wait, and neither does a tick that goes
    // down. The 199 ms in "ticks" come from 0.3 - 0.1, which is slightly below 0.2 in floating
    // point, so cutting the fraction loses a millisecond.
    const std::vector<PacingCase> cases = {
        // The first row at 0, each after the delay.
        {"delay",
         "1 2\n3 4\n5 6\n",
         {},
         {{"Connected", "1"}},
         {Sample{0, m({1, 2})}, Sample{0.01, m({3, 4})}, Sample{0.02, m({5, 6})}, std::nullopt},
         {10, 10, 10},
         "0"},
        {"no delay",
         "1\n2\n",
         {},
         {{"SampleDelay", "0"}, {"Connected", "1"}},
         {Sample{0, m({1})}, Sample{0, m({2})}},
         {},
         "0"},
        {"one row",
         "7 8\n",
         {},
         {{"Connected", "1"}},
         {Sample{0, m({7, 8})}, std::nullopt},
         {10},
         "0"},
        {"auto replay",
         "1\n2\n",
         {},
         {{"AutoReplay", "1"}, {"Connected", "1"}},
         {Sample{0, m({1})}, Sample{0.01, m({2})}, Sample{0, m({1})}},
         {10, 10, 10},
         "1"},
        {"ignored lines",
         "junk\nmore junk\n1 2\n3 4\n",
         {{"IgnoreFirstLines", "2"}},
         {{"Connected", "1"}},
         {Sample{0, m({1, 2})}, Sample{0.01, m({3, 4})}},
         {10, 10},
         "0"},
        // Waits of 100 and 199 ms (fractions cut), in slices of at most
        // 50 ms; the ticks column is output too.
        {"ticks",
         "x ticks\n5 0\n6 0.1\n7 0.3\n",
         {},
         {{"WaitTicks", "1"}, {"Connected", "1"}},
         join<PassOutput>({{Sample{0, m({5, 0})}},
                           after(2, Sample{0.1, m({6, 0.1})}),
                           after(4, Sample{0.3, m({7, 0.3})})}),
         {50, 50, 50, 50, 50, 49},
         "0"},
        {"ticks decreasing",
         "x ticks\n1 0.5\n2 0.2\n",
         {},
         {{"WaitTicks", "1"}, {"Connected", "1"}},
         {Sample{0.5, m({1, 0.5})}, Sample{0.2, m({2, 0.2})}},
         {},
         "0"},
        // Ticks in column 0 pace; the stamps come from the clock.
        {"ticks first",
         "ticks x\n0 1\n0.03 2\n",
         {},
         {{"SampleDelay", "5"}, {"WaitTicks", "1"}, {"Connected", "1"}},
         {Sample{0, m({0, 1})}, Sample{0.005, m({0.03, 2})}},
         {30},
         "0"},
        // The last column paces, whatever its name, and is not output.
        {"forced ticks",
         "1 2 0\n3 4 0.02\n",
         {},
         {{"Force Ticks", "1"}, {"Connected", "1"}},
         {Sample{0, m({1, 2})}, Sample{0.02, m({3, 4})}},
         {20},
         "0"},
        // A gap of 5 s never holds the flow longer than 50 ms.
        {"long gap",
         "x ticks\n1 0\n2 5\n",
         {},
         {{"WaitTicks", "1"}, {"Connected", "1"}},
         join<PassOutput>({{Sample{0, m({1, 0})}}, after(100, Sample{5, m({2, 5})})}),
         std::vector<std::int64_t>(100, 50),
         "0"},
    };
    for (const PacingCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The clock outlives each case, so the sleeps of the case before have to go first.
        clock.sleeps.clear();
        TestedBlock& block = load(c.file, c.before, c.name);
        // The order within a case counts: "SampleDelay" comes before "WaitTicks", which makes it
        // read-only, and "Connected" comes last so that the replay starts with everything set.
        for (const auto& [property, value] : c.after)
            block.set(property, value);
        for (const PassOutput& expected : c.outputs)
        {
            harness.pass();
            const BlockTest::PassOutput& output = block.output("out");
            // An empty expectation asks for a pass without output. The small tolerance allows for
            // rounding in the time stamps.
            EXPECT_TRUE(expected
                            ? BlockTest::isOutput(output, expected->value, expected->time, {1e-12})
                            : BlockTest::isNoOutput(output));
        }
        EXPECT_EQ(clock.sleeps, c.sleeps);
        EXPECT_EQ(block.get("Connected"), c.connectedAtEnd);
        // The block is removed before the next case, so that later passes and sleeps belong to one
        // block only.
        harness.destroy(block);
    }
}

TEST_F(ReplayTest, ALoadedFileUnlocksTheControls)
{
    TestedBlock& block = harness.create("FilterReplay");
    for (const char* control : kControls)
        EXPECT_FALSE(isWritable(block, control)) << control;
    // Read-only has to mean refused as well: setting the property throws and does not pass
    // silently.
    BlockTest::expectFailure([&] { block.set("Connected", "1"); }, "No permission",
                             "Property 'Connected' is not writable");

    struct LoadCase
    {
        std::string name;
        std::string file;
        bool loaded;
        bool waitTicksWritable;
    };
    // A names line alone is not enough, at least one row has to follow it. One row that is not
    // numeric rejects the whole file, including the good row before it. "WaitTicks" needs more
    // than a loaded file: a column named ticks.
    const std::vector<LoadCase> cases = {
        {"plain", "1 2\n", true, false},           {"ticks", "x ticks\n1 2\n", true, true},
        {"names only", "x ticks\n", false, false}, {"empty", "", false, false},
        {"bad row", "1 2\nx y\n", false, false},
    };
    for (const LoadCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from a loaded and connected block. A refused file must then take away
        // the controls and the connection it already had, while an accepted one keeps the block
        // connected.
        block.set("Load File", folder.write("good.txt", "1 2\n"));
        block.set("Connected", "1");
        block.set("Load File", folder.write(c.name + ".txt", c.file));
        // "WaitTicks" is left out here and checked by itself, since a loaded file does not always
        // unlock it.
        for (const char* control : {"Connected", "AutoReplay", "Force Ticks", "SampleDelay"})
            EXPECT_EQ(isWritable(block, control), c.loaded) << control;
        EXPECT_EQ(isWritable(block, "WaitTicks"), c.waitTicksWritable);
        EXPECT_EQ(block.get("Connected"), c.loaded ? "1" : "0");
        // The pass shows that a refused file does not leave the rows of good.txt playing.
        harness.pass();
        EXPECT_EQ(block.output("out").has_value(), c.loaded);
    }
    // A file that does not exist ends like one that cannot be used: everything is locked,
    // including what the previous load had unlocked.
    block.set("Load File", folder.file("missing.txt"));
    for (const char* control : kControls)
        EXPECT_FALSE(isWritable(block, control)) << control;
    EXPECT_EQ(block.get("Connected"), "0");
}

TEST_F(ReplayTest, RangesAreChecked)
{
    TestedBlock& block = load("1\n");
    struct RangeCase
    {
        std::string property;
        std::string value;
        std::string message;
    };
    // Values just outside the limits: one above the maximum for both properties, and one below the
    // minimum for the delay.
    const std::vector<RangeCase> cases = {
        {"SampleDelay", "1001", "1001 does not fit in [0;1000], (step : 1)"},
        {"SampleDelay", "-1", "-1 does not fit in [0;1000], (step : 1)"},
        {"IgnoreFirstLines", "100001", "100001 does not fit in [0;100000], (step : 1)"},
    };
    for (const RangeCase& c : cases)
        BlockTest::expectFailure([&] { block.set(c.property, c.value); }, "Out of range",
                                 c.message);
    // A refused value changes nothing, so both properties still have their defaults.
    EXPECT_EQ(block.get("SampleDelay"), "10");
    EXPECT_EQ(block.get("IgnoreFirstLines"), "0");
}

TEST_F(ReplayTest, TickModesLockWhatTheyDecide)
{
    // This file has no column named ticks, so there is nothing to wait for and "WaitTicks" stays
    // locked although the file is loaded.
    TestedBlock& plain = load("1 2\n", {}, "plain");
    BlockTest::expectFailure([&] { plain.set("WaitTicks", "1"); }, "No permission",
                             "Property 'WaitTicks' is not writable");
    EXPECT_EQ(plain.get("WaitTicks"), "0");

    TestedBlock& block = load("x ticks\n1 0\n2 0.5\n", {}, "ticks");
    // When the ticks decide the pace, the delay has no say and becomes read-only; turning the
    // ticks off gives it back.
    block.set("WaitTicks", "1");
    EXPECT_FALSE(isWritable(block, "SampleDelay"));
    block.set("WaitTicks", "0");
    EXPECT_TRUE(isWritable(block, "SampleDelay"));

    // Forcing turns "WaitTicks" on by itself and then locks it, so the two cannot contradict each
    // other.
    block.set("Force Ticks", "1");
    EXPECT_EQ(block.get("WaitTicks"), "1");
    EXPECT_FALSE(isWritable(block, "WaitTicks"));
    EXPECT_FALSE(isWritable(block, "SampleDelay"));

    // Off drops the file's own ticks column too: the delay paces again.
    block.set("Force Ticks", "0");
    EXPECT_EQ(block.get("WaitTicks"), "0");
    EXPECT_FALSE(isWritable(block, "WaitTicks"));
    EXPECT_TRUE(isWritable(block, "SampleDelay"));
    block.set("Connected", "1");
    clock.sleeps.clear();
    // Two rows at the delay of 10 ms: two sleeps of 10, and the second row stamped 0.01. Had the
    // ticks still been in charge, the second row would have had to wait for 500 ms. The column is
    // still part of the output, as the 0.5 shows.
    harness.passes(2);
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{10, 10}));
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({2, 0.5}), 0.01, {1e-12}));
}

TEST_F(ReplayTest, ReloadsAndReconnectsStartAtTheFirstRow)
{
    TestedBlock& block = load("1\n2\n3\n");
    block.set("Connected", "1");
    harness.passes(2);
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({2}), 0.01, {1e-12}));

    // Disconnecting stops the output at the next pass and forgets the position: after row 2,
    // connecting again gives row 1 with time 0, not row 3.
    block.set("Connected", "0");
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
    block.set("Connected", "1");
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({1}), 0, {1e-12}));

    // Loading while connected keeps the connection. The next pass gives the first row of the new
    // file at time 0, without "Connected" being set again.
    block.set("Load File", folder.write("other.txt", "7 8\n9 10\n"));
    EXPECT_EQ(block.get("Connected"), "1");
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({7, 8}), 0, {1e-12}));
}

TEST_F(ReplayTest, AStopDuringAPauseKeepsTheRow)
{
    TestedBlock& block = load("x ticks\n1 0\n2 0.2\n");
    block.set("WaitTicks", "1");
    block.set("Connected", "1");
    // The gap of 200 ms takes four slices of 50. The first pass outputs row 1 and the second
    // sleeps one slice, so the stop arrives in the middle of the wait.
    harness.passes(2);
    clock.stopRequested = true;
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
    clock.stopRequested = false;
    clock.sleeps.clear();
    // The pause starts over after the stop: the full four slices are slept, not the three that
    // were left, and then the second row comes out, neither lost nor sent early.
    harness.passes(4);
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{50, 50, 50, 50}));
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), m({2, 0.2}), 0.2, {1e-12}));
}

TEST_F(ReplayTest, SavedSettingsComeBackWhenAFlowIsRead)
{
    // A flow file sets the saved properties in their order and skips those
    // that are read-only at that moment.
    const auto restore = [](TestedBlock& block, const Settings& saved)
    {
        // The check is made just before each property is set, because setting one can lock or
        // unlock those that follow.
        for (const auto& [property, value] : saved)
            if (block.filter().getProperty(property).isWritable())
                block.set(property, value);
    };
    TestedBlock& block = harness.create("FilterReplay");
    // "Load File" has to come first, as it unlocks the others. Writing 0 to "Force Ticks" when it
    // is already 0 must not drop the file's ticks column, or "WaitTicks" would be read-only and
    // get skipped. Once "WaitTicks" is on, "SampleDelay" is the one that is skipped.
    restore(block, {{"Load File", folder.write("saved.txt", "x ticks\n1 0\n2 0.02\n")},
                    {"AutoReplay", "0"},
                    {"Force Ticks", "0"},
                    {"WaitTicks", "1"},
                    {"SampleDelay", "10"},
                    {"IgnoreFirstLines", "0"}});
    EXPECT_EQ(block.get("WaitTicks"), "1");

    TestedBlock& skipping = harness.create("FilterReplay", "skipping");
    // Here the number of lines to ignore arrives after the file. It still has to count for the
    // file already loaded, so that the block can be connected and starts with the row 1 2.
    restore(skipping, {{"Load File", folder.write("skip.txt", "junk\n1 2\n3 4\n")},
                       {"IgnoreFirstLines", "1"}});
    skipping.set("Connected", "1");
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(skipping.output("out"), m({1, 2}), 0));
}
