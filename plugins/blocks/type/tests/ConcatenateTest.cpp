// The concatenation blocks under both sets of names, and the merge block.
#include "TypeArrayTestSupport.h"

#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"

#include <atomic>
#include <thread>

namespace
{

using namespace TypeArrayTest;
using BlockTest::matrix;
using BlockTest::TestedBlock;

// The names under which one library file exposes the same concatenation block. Tests loop over the
// sets, so both blocks have to meet the same table and the same checks.
struct NameSet
{
    std::string file;
    std::string type;
    std::string output;
    std::string prefix;
    std::string count;
    // Largest accepted input count. It is set, then exceeded by one, and it also appears in the
    // expected refusal text, so it must match the block's real limit.
    int maxCount;
    std::string mode;
    std::string force;
};

// Filled by position in the order of NameSet's fields. Nearly all are strings, so two swapped
// entries still compile and show up only as an unknown pin or property when a test runs.
const std::vector<NameSet> nameSets{
    {InternalFile, "FilterMatrixConcatenate", "Concat", "Input#", "Input Nb", 15, "Concat Mode",
     "Force Output"},
    {PublicFile, "FilterConcatenate", "concat", "array#", "inputNumber", 20, "concatMode",
     "forceOutput"},
};

// Returns the pin names in the iteration order of the filter's pin collection. Callers compare the
// whole list, so a missing pin, a leftover pin or a changed order each fails the check.
std::vector<std::string> inputNames(const Weft::Core::Filter& block)
{
    std::vector<std::string> names;
    for (const auto& entry : block.getInputPins())
        names.push_back(entry.first);
    return names;
}

// Per pass: what each input is fed (nothing when absent, all at the pass's
// time unless given), then what must come out and with which time.
struct Feed
{
    int input;
    CvxMatrixXd value;
    double time;
};
// One run of the flow. Feeds are handed over first, then the flow runs once, then the output is
// compared.
struct Pass
{
    std::vector<Feed> feeds;
    // No value means that nothing may be sent in this pass. That differs from a 0x0 matrix, which
    // is a value that was sent and has no elements.
    std::optional<CvxMatrixXd> out;
    // Not looked at when out is empty; such passes carry 0.0 as filler.
    double time;
};
// The passes run in order on one block, so a later pass sees what earlier ones left: values still
// waiting on pins, and the last time taken from input 0.
struct ConcatCase
{
    const char* name;
    bool vertical;
    bool force;
    std::vector<Pass> passes;
};

std::vector<ConcatCase> concatCases()
{
    const CvxMatrixXd a = matrix(2, 2, {1, 2, 3, 4});
    // Matrices are listed row by row: a is 1 2 / 3 4, and joined with the column 5 6 it gives 1 2
    // 5 / 3 4 6. In the two "consumed" cases the second pass feeds nothing. With force on, a 0x0
    // at time 1.0 then shows that the refused values are gone from the pins, while the time of
    // input 0 is remembered. The one-input case shows the same: input 1 arrives at 3.0, yet the
    // output still carries 2.0.
    return {
        {"horizontal join",
         false,
         false,
         {{{{0, a, 1.0}, {1, column({5, 6}), 1.0}}, matrix(2, 3, {1, 2, 5, 3, 4, 6}), 1.0}}},
        {"vertical join",
         true,
         false,
         {{{{0, a, 1.0}, {1, row({5, 6}), 1.0}}, matrix(3, 2, {1, 2, 3, 4, 5, 6}), 1.0}}},
        {"the time of input 0, also when another is newer",
         false,
         false,
         {{{{0, a, 1.0}, {1, column({5, 6}), 9.0}}, matrix(2, 3, {1, 2, 5, 3, 4, 6}), 1.0}}},
        {"mismatched values are consumed",
         false,
         true,
         {{{{0, a, 1.0}, {1, column({5, 6, 7}), 1.0}}, std::nullopt, 0.0},
          {{}, CvxMatrixXd(0, 0), 1.0}}},
        {"an empty value is consumed",
         true,
         true,
         {{{{0, a, 1.0}, {1, CvxMatrixXd(0, 2), 1.0}}, std::nullopt, 0.0},
          {{}, CvxMatrixXd(0, 0), 1.0}}},
        {"without force a partial set waits on its pins",
         false,
         false,
         {{{{0, a, 1.0}}, std::nullopt, 0.0},
          {{}, std::nullopt, 0.0},
          {{{1, column({5, 6}), 3.0}}, matrix(2, 3, {1, 2, 5, 3, 4, 6}), 1.0}}},
        {"with force one input is enough",
         false,
         true,
         {{{{0, a, 2.0}}, a, 2.0}, {{{1, column({5, 6}), 3.0}}, column({5, 6}), 2.0}}},
        {"with force and no input, 0x0 in every pass",
         false,
         true,
         {{{}, CvxMatrixXd(0, 0), 0.0}, {{}, CvxMatrixXd(0, 0), 0.0}}},
    };
}

// Runs every case against both name sets. The harness is tied to one library file, so it is made
// once per set, while each case gets a block of its own.
TEST(ConcatenateTest, Table)
{
    for (const NameSet& names : nameSets)
    {
        BlockTest::BlockHarness harness(names.file);
        for (const ConcatCase& c : concatCases())
        {
            SCOPED_TRACE(names.type + ": " + c.name);
            // A fresh block per case keeps the mode, the force flag, waiting values and the
            // remembered time of one case from affecting the next.
            TestedBlock& block = harness.create(names.type);
            block.set(names.mode, c.vertical ? "1" : "0");
            block.set(names.force, c.force ? "1" : "0");
            for (std::size_t i = 0; i < c.passes.size(); ++i)
            {
                SCOPED_TRACE("pass " + std::to_string(i));
                const Pass& pass = c.passes[i];
                // All feeds must be in place before the pass, because the block judges whether its
                // set of inputs is complete when it is processed.
                for (const Feed& feed : pass.feeds)
                    block.feed(names.prefix + std::to_string(feed.input), feed.value, feed.time);
                harness.pass();
                // The two branches are different claims: a 0x0 expectation goes through isOutput
                // and needs a sent value, while an absent one needs silence.
                if (pass.out)
                    EXPECT_TRUE(
                        BlockTest::isOutput(block.output(names.output), *pass.out, pass.time));
                else
                    EXPECT_TRUE(BlockTest::isNoOutput(block.output(names.output)));
            }
            harness.destroy(block);
        }
    }
}

// Assigning the count replaces the input pins, so links made to the earlier pins are lost. Code
// that uses this block has to set the count first and link afterwards.
TEST(ConcatenateTest, CountRebuildsUnlinkedPins)
{
    for (const NameSet& names : nameSets)
    {
        SCOPED_TRACE(names.type);
        BlockTest::BlockHarness harness(names.file);
        TestedBlock& block = harness.create(names.type);
        // The filter outlives the rebuilds, but its pins do not, so each check below looks the pin
        // up again by name instead of keeping a reference to it.
        const Weft::Core::Filter& filter = block.filter();
        EXPECT_EQ(inputNames(filter),
                  (std::vector<std::string>{names.prefix + "0", names.prefix + "1"}));
        // The harness links the pins when it creates the block. This is the starting point that
        // makes the later "not attached" checks meaningful.
        EXPECT_TRUE(filter.getInputPin(names.prefix + "0").isAttached());

        // Also an unchanged count makes new pins.
        block.set(names.count, "2");
        EXPECT_FALSE(filter.getInputPin(names.prefix + "0").isAttached());
        block.set(names.count, "3");
        EXPECT_EQ(
            inputNames(filter),
            (std::vector<std::string>{names.prefix + "0", names.prefix + "1", names.prefix + "2"}));
        // Checks every pin, not just the added one: going from 2 to 3 must not keep the first two
        // linked.
        for (const auto& entry : filter.getInputPins())
            EXPECT_FALSE(entry.second->isAttached()) << entry.first;

        // Tries both ends of the range. For the internal block 15 is taken and 16 is refused; for
        // the public one 20 is taken and 21 is refused.
        const std::string max = std::to_string(names.maxCount);
        block.set(names.count, max);
        EXPECT_EQ(inputNames(filter).size(), static_cast<std::size_t>(names.maxCount));
        const std::string over = std::to_string(names.maxCount + 1);
        BlockTest::expectFailure([&] { block.set(names.count, over); }, "Out of range",
                                 over + " does not fit in [1;" + max + "], (step : 1)");
        // A refused count must leave the pins of the last accepted count in place, not a half-done
        // rebuild.
        EXPECT_EQ(inputNames(filter).size(), static_cast<std::size_t>(names.maxCount));
        BlockTest::expectFailure([&] { block.set(names.count, "0"); }, "Out of range",
                                 "0 does not fit in [1;" + max + "], (step : 1)");
    }
}

TEST(ConcatenateTest, ModeLabels)
{
    BlockTest::BlockHarness harness(PublicFile);
    TestedBlock& block = harness.create("FilterConcatenate");
    EXPECT_EQ(block.get("concatMode"), "0");
    EXPECT_EQ(block.get("forceOutput"), "0");
    EXPECT_EQ(block.get("inputNumber"), "2");
    BlockTest::expectFailure([&] { block.set("concatMode", "2"); }, "Out of range", "");
}

// Shows that pins made by a count change work once linked by hand. Input i carries the value i at
// time 4 + i, so the result 0 1 2 also proves the order of the inputs, and its time 4.0 that input
// 0 sets the time.
TEST(ConcatenateTest, JoinsThroughRebuiltPins)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterMatrixConcatenate");
    block.set("Input Nb", "3");
    // Held through pointers so that a feeder keeps its address, and with it its linked pin, when
    // the vector grows. Being declared after the harness, the feeders are destroyed before it.
    std::vector<std::unique_ptr<PinFeeder>> feeders;
    for (int i = 0; i < 3; ++i)
    {
        feeders.push_back(
            std::make_unique<PinFeeder>(harness.getFlow(), "pinFeeder" + std::to_string(i)));
        // Has to follow the count assignment above; a link made earlier would have gone to a pin
        // that the assignment discards.
        feeders.back()->out.addTarget(block.filter().getInputPin("Input#" + std::to_string(i)));
        feeders.back()->send(row({static_cast<double>(i)}), 4.0 + i);
    }
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("Concat"), row({0, 1, 2}), 4.0));
}

// Assigning the count from another thread while the flow runs must neither
// crash nor leave a pin of an earlier count behind.
TEST(ConcatenateTest, CountAssignedWhileTheFlowRuns)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterMatrixConcatenate");
    // With force on, the block has something to send even without linked inputs, so its processing
    // really overlaps with the rebuilds.
    block.set("Force Output", "1");
    Weft::Core::FilterManager& flow = harness.getFlow();
    flow.start();
    std::atomic<bool> done{false};
    std::thread setter(
        [&]
        {
            // Cycles through the counts 1 to 15 twenty times. The last one is 15, so the final
            // assignment of 4 has to remove eleven pins.
            for (int i = 0; i < 300; ++i)
                block.set("Input Nb", std::to_string(1 + i % 15));
            block.set("Input Nb", "4");
            done = true;
        });
    // The setter is joined before the flow stops, so all assignments fall within the running time.
    // The pins are read only after both have ended, when nothing changes them any more.
    setter.join();
    flow.stop();
    EXPECT_TRUE(done);
    EXPECT_EQ(inputNames(block.filter()),
              (std::vector<std::string>{"Input#0", "Input#1", "Input#2", "Input#3"}));
}

// One merge: which inputs are cut off, what the others are fed, and the single row that must come
// out.
struct MergeCase
{
    const char* name;
    // With ticks, the row of values is followed by one time per merged input.
    bool ticks;
    std::vector<Feed> feeds;
    // Inputs cut off before feeding. They differ from inputs that are linked but receive nothing,
    // which have a case of their own.
    std::vector<int> unlinked;
    std::optional<CvxMatrixXd> out;
    double time;
};

TEST(MergeDataTest, Table)
{
    const CvxMatrixXd first = row({1, 2});
    const CvxMatrixXd second = matrix(2, 2, {3, 4, 5, 6});
    // Appended ticks do not fall: times 5 and 3 give 5 5, while 2 and 4 give 2 4. An empty value
    // adds no elements but still adds its tick, so an empty value at 1 and the row 1 2 at 3 give 1
    // 2 1 3. The output's own time is the latest one fed.
    const std::vector<MergeCase> cases{
        {"values flattened, the latest time",
         false,
         {{0, first, 5.0}, {1, second, 3.0}},
         {},
         row({1, 2, 3, 4, 5, 6}),
         5.0},
        {"with ticks as a running maximum",
         true,
         {{0, first, 5.0}, {1, second, 3.0}},
         {},
         row({1, 2, 3, 4, 5, 6, 5, 5}),
         5.0},
        {"ticks rising",
         true,
         {{0, first, 2.0}, {1, second, 4.0}},
         {},
         row({1, 2, 3, 4, 5, 6, 2, 4}),
         4.0},
        {"one input with a value", false, {{1, second, 3.0}}, {}, row({3, 4, 5, 6}), 3.0},
        {"an unlinked input is skipped", false, {{1, second, 3.0}}, {0}, row({3, 4, 5, 6}), 3.0},
        {"an empty value adds nothing",
         true,
         {{0, CvxMatrixXd(0, 2), 1.0}, {1, first, 3.0}},
         {},
         row({1, 2, 1, 3}),
         3.0},
        {"nothing anywhere", false, {}, {}, std::nullopt, 0.0},
    };
    BlockTest::BlockHarness harness(InternalFile);
    for (const MergeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterMergeData");
        block.set("Display Ticks", c.ticks ? "1" : "0");
        // Unlinking comes before feeding, so the block runs the pass with the input already cut
        // off.
        for (int input : c.unlinked)
            block.unlink("input#" + std::to_string(input));
        for (const Feed& feed : c.feeds)
            block.feed("input#" + std::to_string(feed.input), feed.value, feed.time);
        harness.pass();
        expectSent(block.output("merged data"), c.out, c.time);
        // Each value is merged once.
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("merged data")));
        harness.destroy(block);
    }
}

TEST(MergeDataTest, PinNumberRebuildsThePins)
{
    BlockTest::BlockHarness harness(InternalFile);
    TestedBlock& block = harness.create("FilterMergeData");
    // As with the concatenation, assigning the number gives new pins without links.
    block.set("PinNumber", "3");
    EXPECT_EQ(inputNames(block.filter()),
              (std::vector<std::string>{"input#0", "input#1", "input#2"}));
    BlockTest::expectFailure([&] { block.set("PinNumber", "16"); }, "Out of range",
                             "16 does not fit in [1;15], (step : 1)");
    // No pin linked any more: nothing to merge.
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("merged data")));
}

} // namespace
