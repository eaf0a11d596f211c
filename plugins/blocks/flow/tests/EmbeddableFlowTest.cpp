// The twelve blocks of the "FlowEmbeddable" plug-in, pass by pass.
#include "PassTable.h"

#include "Weft/Core/Filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace FlowBlocksTest
{
namespace
{

// Each test in this file loads this plug-in into its harness, and type names such as BlockIf are
// looked up there.
const std::string EmbeddablePlugin = "WeftPluginFlowEmbeddable-1.1.4";

// "<block address><text>", the address in the stream's pointer form.
std::string atAddress(const BlockTest::TestedBlock& block, const std::string& text)
{
    // How a pointer prints depends on the standard library, so the expected text is built with the
    // same kind of stream insertion rather than formatted by hand. The text follows the address
    // with no space between them.
    std::ostringstream line;
    line << static_cast<const void*>(&block.filter()) << text;
    return line.str();
}

// Whole lines are compared, address included, so messages from other blocks do not count. The log
// keeps growing while the harness lives, so a caller that runs several blocks has to subtract an
// earlier count.
std::size_t countLines(const BlockTest::BlockHarness& harness, const std::string& line)
{
    const std::vector<std::string> texts = harness.logTexts();
    return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), line));
}

// One condition on each conditional block: what the pass sends, whether it
// logs, and that the data waiting beside the condition is still there for
// the next condition that lets it through.
TEST(EmbeddableFlowTest, ConditionRule)
{
    enum Outcome
    {
        Sends,
        Holds,
        Refuses
    };
    struct Condition
    {
        const char* name;
        CvxMatrixXd value;
        bool truth; // for valid conditions
        bool valid;
    };
    // A valid condition is a single element, true when it differs from zero. NaN therefore counts
    // as true, and -0.0, which compares equal to 0, as false. A matrix of any other size, even one
    // full of ones, is refused instead of being read as true or false.
    const Condition conditions[] = {
        {"one", m({1}), true, true},
        {"zero", m({0}), false, true},
        {"nan", m({std::nan("")}), true, true},
        {"negative zero", m({-0.0}), false, true},
        {"one by two", m({1, 1}), false, false},
        {"empty", Empty, false, false},
    };
    // What differs between the conditional blocks is kept here as data, so one loop body can check
    // them all.
    struct Gate
    {
        const char* type;
        const char* cond;
        // The data inputs fed in the first pass; the output and what a
        // true (or, for BlockElse, false) condition sends.
        std::vector<std::pair<std::string, CvxMatrixXd>> data;
        const char* output;
        // The truth value that opens the gate: false for BlockElse, true for the others.
        bool passWhen;
        // BlockValueIfTrue has no data input to take a time from, so its output carries the
        // current time; the other blocks pass on the time of their data.
        bool stampedNow;
        CvxMatrixXd sent;
        // Left empty for blocks with a single branch; the loop uses its size to tell whether a
        // false condition should send something.
        CvxMatrixXd sentOtherwise; // BlockSwitch's "false" value
    };
    // The "true" and "false" values of BlockSwitch differ, 7 and 8, so a wrong branch shows up in
    // the value sent.
    const Gate gates[] = {
        {"BlockIf", "cond", {{"data", m({7})}}, "data", true, false, m({7}), {}},
        {"BlockElse", "!cond", {{"data", m({7})}}, "data", false, false, m({7}), {}},
        {"BlockSwitch",
         "cond",
         {{"true", m({7})}, {"false", m({8})}},
         "data",
         true,
         false,
         m({7}),
         m({8})},
        {"BlockValueIfTrue", "cond", {}, "value", true, true, m({1}), {}},
    };
    // One harness serves all 24 combinations, so the log still holds the lines of earlier blocks.
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    for (const Gate& gate : gates)
        for (const Condition& condition : conditions)
        {
            SCOPED_TRACE(std::string(gate.type) + " " + condition.name);
            BlockTest::TestedBlock& block = harness.create(gate.type, "gate");
            // A later block may take the address of an earlier one.
            const std::string refusal = atAddress(block, "wrong condition data");
            // Taken before the pass, so that an identical line left by an earlier block at the
            // same address is not charged to this one.
            const std::size_t earlier = countLines(harness, refusal);
            // The condition is stamped 1 and the data 2, so the output time shows which of the two
            // it was copied from.
            block.feed(gate.cond, condition.value, 1.0);
            for (const auto& data : gate.data)
                block.feed(data.first, data.second, 2.0);
            // Read before the pass, which makes it a lower bound for any output stamped with the
            // current time.
            const double before = engineNow();
            harness.pass();
            const BlockTest::PassOutput& output = block.output(gate.output);
            // Validity is tested first because refused conditions are listed with a false truth
            // value, which would otherwise match BlockElse. With the value zero, BlockElse opens:
            // its truth is false and so is passWhen.
            const bool opens = condition.valid && condition.truth == gate.passWhen;
            // True only for BlockSwitch on a valid false condition, where 8 is expected instead of
            // 7.
            const bool otherBranch = condition.valid && gate.sentOtherwise.size() > 0 && !opens;
            if (opens || otherBranch)
            {
                // The output is dereferenced just below, so a missing one has to end the test
                // here.
                ASSERT_TRUE(output.has_value());
                EXPECT_TRUE(BlockTest::matricesMatch(opens ? gate.sent : gate.sentOtherwise,
                                                     output->value));
                if (gate.stampedNow)
                    EXPECT_GE(output->time, before);
                else
                    EXPECT_EQ(output->time, 2.0);
            }
            else
                EXPECT_TRUE(BlockTest::isNoOutput(output));
            // A refused condition logs exactly one line; a valid one logs nothing, even when it
            // holds the data back.
            EXPECT_EQ(countLines(harness, refusal) - earlier, condition.valid ? 0u : 1u);

            // A condition that lets the data through finds it still waiting.
            if (!opens && !otherBranch && !gate.data.empty())
            {
                // Feeds the value that opens this gate, 1 or, for BlockElse, 0. No data is fed
                // again, so a result still stamped 2 can only be the value left from the first
                // pass.
                block.feed(gate.cond, m({gate.passWhen ? 1.0 : 0.0}), 3.0);
                harness.pass();
                EXPECT_TRUE(BlockTest::isOutput(block.output(gate.output), gate.sent, 2.0));
            }
            // The next round creates another block under the same name, so this one has to go
            // first.
            harness.destroy(block);
        }
}

// A condition works only in the pass that takes it, whereas data waits until a condition lets it
// through.
TEST(EmbeddableFlowTest, Gates)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    // In the first case the condition of pass 1 finds no data and is used up. The 5 that arrives
    // in pass 2 stays queued until the condition of pass 3 and leaves with its own time, 2. The
    // switch takes a value from the chosen branch only, so the "false" value of pass 1 is still
    // there in pass 2, while the third pass finds the "true" branch empty.
    runCases(harness, {
                          {"true_condition_without_data_is_spent",
                           "BlockIf",
                           {},
                           {{{{"cond", m({1}), 1}}, {none("data")}},
                            {{{"data", m({5}), 2}}, {none("data")}},
                            {{{"cond", m({1}), 3}}, {{"data", m({5}), 2}}}}},
                          {"empty_data_is_sent_on",
                           "BlockIf",
                           {},
                           {{{{"cond", m({1}), 1}, {"data", Empty, 2}}, {{"data", Empty, 2}}}}},
                          {"switch_leaves_the_other_branch_pending",
                           "BlockSwitch",
                           {},
                           {{{{"cond", m({1}), 1}, {"true", m({1}), 2}, {"false", m({0}), 3}},
                             {{"data", m({1}), 2}}},
                            {{{"cond", m({0}), 4}}, {{"data", m({0}), 3}}},
                            {{{"cond", m({1}), 5}}, {none("data")}}}},
                          {"switch_true_condition_without_data_is_spent",
                           "BlockSwitch",
                           {},
                           {{{{"cond", m({1}), 1}}, {none("data")}},
                            {{{"true", m({5}), 2}}, {none("data")}},
                            {{{"cond", m({1}), 3}}, {{"data", m({5}), 2}}}}},
                      });
}

// These blocks make up a value of their own, stamped with the current time. The exception is data
// that BlockForceValueIfEmpty passes through, which keeps its time.
TEST(EmbeddableFlowTest, ValueSources)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    // The text "1 2 2 3" gives rows, columns and then the elements: one row of two, holding 2 and
    // 3. The new value is expected in the very pass that sets it. BlockValueIfExist looks only at
    // the arrival of a condition, so an empty one and one full of zeros both count.
    // BlockForceValueIfEmpty sends nothing for a 3 by 1 matrix because its own value is 1 by 1.
    runCases(harness, {
                          {"value_in_every_pass",
                           "BlockValue",
                           {},
                           {{{}, {{"data", m({0}), Now}}},
                            {{}, {{"data", m({2, 3}), Now}}, {}, {{"value", "1 2 2 3"}}}}},
                          {"value_if_true",
                           "BlockValueIfTrue",
                           {},
                           {{{{"cond", m({0}), 1}}, {none("value")}},
                            {{{"cond", m({1}), 2}}, {{"value", m({1}), Now}}},
                            {{}, {none("value")}}}},
                          {"value_if_exist_for_any_new_condition",
                           "BlockValueIfExist",
                           {},
                           {{{{"cond", Empty, 1}}, {{"value", m({1}), Now}}},
                            {{}, {none("value")}},
                            {{{"cond", m({0, 0}), 2}}, {{"value", m({1}), Now}}}}},
                          {"exist",
                           "BlockExist",
                           {},
                           {{{}, {{"value", m({0}), Now}}},
                            {{{"data", m({4, 5}), 1}}, {{"value", m({1}), Now}}},
                            {{}, {{"value", m({0}), Now}}}}},
                          {"force_value_if_empty",
                           "BlockForceValueIfEmpty",
                           {},
                           {{{}, {{"data", m({0}), Now}}},
                            {{{"data", m({4}), 1}}, {{"data", m({4}), 1}}},
                            {{{"data", matrix(3, 1, {1, 2, 3}), 2}}, {none("data")}},
                            {{}, {{"data", m({0}), Now}}}}},
                      });
}

// Data whose shape differs from that of the stored value is dropped, and the log is the only sign
// of it.
TEST(EmbeddableFlowTest, ForceValueIfEmptyLogsIncoherentSizes)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    BlockTest::TestedBlock& block = harness.create("BlockForceValueIfEmpty", "force");
    block.feed("data", matrix(3, 1, {1, 2, 3}), 1.0);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("data")));
    // The harness is new and runs a single pass, so the plain count is enough here and needs no
    // earlier one to subtract.
    EXPECT_EQ(
        countLines(harness, atAddress(block, "incoherent dimensions between value parameter and "
                                             "data input")),
        1u);
}

TEST(EmbeddableFlowTest, Memories)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    std::vector<Case> cases;
    // Both types must pass exactly the same rows; run through this harness they cannot be told
    // apart.
    for (const char* type : {"BlockDelay", "BlockFeedback"})
    {
        const std::string name = type;
        // A value is held until the next one arrives and then leaves with the time of the newer
        // one: 1 goes out at time 2 when 2 comes in. An idle pass sends nothing and keeps the
        // stored value.
        cases.push_back({"sends_the_value_before_with_the_newer_time",
                         type,
                         {},
                         {{{{"data", m({1}), 1}}, {none("data")}},
                          {{{"data", m({2}), 2}}, {{"data", m({1}), 2}}},
                          {{}, {none("data")}},
                          {{{"data", m({3}), 3}}, {{"data", m({2}), 3}}}}});
        // The reset is applied before the data of the same pass. The 1 is forgotten, nothing is
        // sent, and 2 becomes the stored value that pass 3 sends. The reset value {0, 2} shows
        // that a zero in first place does not prevent the reset.
        cases.push_back({"reset_value_forgets_the_previous_value",
                         type,
                         {},
                         {{{{"data", m({1}), 1}}, {none("data")}},
                          {{{"reset", m({0, 2}), 2}, {"data", m({2}), 2}}, {none("data")}},
                          {{{"data", m({3}), 3}}, {{"data", m({2}), 3}}}}});
        // The command and an all-zero reset value meet in one pass, and the value wins. The 1 is
        // still stored, so it goes out at time 3.
        cases.push_back({"zero_reset_value_cancels_the_command_and_resets_nothing",
                         type,
                         {},
                         {{{{"data", m({1}), 1}}, {none("data")}},
                          {{{"reset", m({0, 0}), 2}}, {none("data")}, {"reset"}},
                          {{{"data", m({2}), 3}}, {{"data", m({1}), 3}}}}});
        // Without a reset value the command takes effect. Two more values are then needed before
        // anything is sent, as on a new block.
        cases.push_back({"reset_command",
                         type,
                         {},
                         {{{{"data", m({1}), 1}}, {none("data")}},
                          {{}, {none("data")}, {"reset"}},
                          {{{"data", m({2}), 3}}, {none("data")}},
                          {{{"data", m({3}), 4}}, {{"data", m({2}), 4}}}}});
    }
    // The stored value is sent again in each pass, stamped with the current time, until a reset
    // empties the store. When reset and data come together the reset goes first, so the 4 is
    // stored and sent in that same pass.
    cases.push_back({"reemits_the_last_value_now",
                     "BlockReemit",
                     {},
                     {{{}, {none("data")}},
                      {{{"data", m({1}), 1}}, {{"data", m({1}), Now}}},
                      {{}, {{"data", m({1}), Now}}},
                      {{{"reset", m({1}), 2}}, {none("data")}},
                      {{}, {none("data")}},
                      {{{"reset", m({1}), 3}, {"data", m({4}), 3}}, {{"data", m({4}), Now}}},
                      {{}, {none("data")}, {"reset"}}}});
    runCases(harness, cases);
}

TEST(EmbeddableFlowTest, Join)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    // At most one value leaves per pass, from the lowest numbered input that has one. In the first
    // case data#0 goes out in pass 2 while the count drops to 2, and the 1 queued on data#1
    // survives that change. In the second case data#1 receives 1 and then 2 while it waits; only
    // the newer 2 comes out, in pass 4, and nothing follows it.
    runCases(harness, {
                          {"count_three_then_two_keeps_the_links",
                           "BlockJoin",
                           {{"count", "3"}},
                           {{{{"data#2", m({2}), 1}}, {{"data", m({2}), 1}}},
                            {{{"data#1", m({1}), 2}, {"data#0", m({0}), 3}},
                             {{"data", m({0}), 3}},
                             {},
                             {{"count", "2"}}},
                            {{}, {{"data", m({1}), 2}}},
                            {{}, {none("data")}}},
                           {"data#2"}},
                          {"a_busy_first_input_starves_the_others",
                           "BlockJoin",
                           {},
                           {{{{"data#0", m({0}), 1}, {"data#1", m({1}), 1}}, {{"data", m({0}), 1}}},
                            {{{"data#0", m({0}), 2}, {"data#1", m({2}), 2}}, {{"data", m({0}), 2}}},
                            {{{"data#0", m({0}), 3}}, {{"data", m({0}), 3}}},
                            {{}, {{"data", m({2}), 2}}},
                            {{}, {none("data")}}}},
                      });
}

// Inputs are numbered from zero, so a count of n gives data#0 up to data#n-1: the default of 2
// ends at data#1 and the maximum of 10 at data#9.
TEST(EmbeddableFlowTest, JoinCount)
{
    BlockTest::BlockHarness harness(EmbeddablePlugin);
    BlockTest::TestedBlock& block = harness.create("BlockJoin");
    const Weft::Core::Filter& join = block.filter();
    EXPECT_TRUE(join.hasInputPin("data#0") && join.hasInputPin("data#1"));
    EXPECT_FALSE(join.hasInputPin("data#2"));
    EXPECT_EQ(block.get("count"), "2");
    // Both values lie just outside the accepted range, which fixes its two ends.
    BlockTest::expectFailure([&] { block.set("count", "1"); }, "Out of range",
                             "1 does not fit in [2;10], (step : 0)");
    BlockTest::expectFailure([&] { block.set("count", "11"); }, "Out of range",
                             "11 does not fit in [2;10], (step : 0)");
    block.set("count", "10");
    EXPECT_TRUE(join.hasInputPin("data#9"));
    EXPECT_FALSE(join.hasInputPin("data#10"));
}

} // namespace
} // namespace FlowBlocksTest
