// The ten blocks of the "Flow" plug-in, pass by pass through the block harness.
#include "PassTable.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/Filter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace FlowBlocksTest
{
namespace
{

// Each test in this file loads this plug-in, so the Filter types named in the tables are looked up
// there.
const std::string PublicPlugin = "WeftPluginFlow-1.1.4";

// NaN is unequal to everything, itself included. The tables rely on this: it is non-zero when used
// as a gate, it cannot be turned into an index, and it never matches a previous value.
const double NaN = std::nan("");

// The sum lives as long as the shape of the input stays the same. A value of another shape
// replaces it instead of being refused, and a pass without input sends nothing.
TEST(FlowBlocksTest, Accumulator)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // In the first case {1, 2} plus {3, 4} gives {4, 6}, then three columns start afresh. Only the
    // first element of a reset value matters: {0, 5} leaves the sum running to {2, 3}, while {5,
    // 0} clears it. A reset, by value or by command, comes before the input of the same pass, so
    // that input becomes the new sum. A reset with no input sends nothing but still clears. An
    // empty matrix is just another shape and is sent on.
    runCases(harness,
             {
                 {"sums_and_restarts_on_a_new_shape",
                  "FilterAccumulator",
                  {},
                  {{{{"in", m({1, 2}), 1}}, {{"out", m({1, 2}), 1}}},
                   {{{"in", m({3, 4}), 2}}, {{"out", m({4, 6}), 2}}},
                   {{{"in", m({1, 2, 3}), 3}}, {{"out", m({1, 2, 3}), 3}}},
                   {{}, {none("out")}}}},
                 {"reset_input_looks_at_the_first_element",
                  "FilterAccumulator",
                  {},
                  {{{{"in", m({1, 2}), 1}}, {{"out", m({1, 2}), 1}}},
                   {{{"reset", m({0, 5}), 2}, {"in", m({1, 1}), 2}}, {{"out", m({2, 3}), 2}}},
                   {{{"reset", m({5, 0}), 3}, {"in", m({1, 1}), 3}}, {{"out", m({1, 1}), 3}}},
                   {{{"reset", m({1}), 4}}, {none("out")}},
                   {{{"in", m({2, 2}), 5}}, {{"out", m({2, 2}), 5}}}}},
                 {"reset_command",
                  "FilterAccumulator",
                  {},
                  {{{{"in", m({1, 2}), 1}}, {{"out", m({1, 2}), 1}}},
                   {{{"in", m({3, 4}), 2}}, {{"out", m({3, 4}), 2}}, {"reset"}}}},
                 {"empty_value",
                  "FilterAccumulator",
                  {},
                  {{{{"in", m({1, 2}), 1}}, {{"out", m({1, 2}), 1}}},
                   {{{"in", Empty, 2}}, {{"out", Empty, 2}}},
                   {{{"reset", Empty, 3}, {"in", m({4}), 3}}, {{"out", m({4}), 3}}}}},
             });
}

// The arrival of a signal is what counts, not its content, so an empty matrix and a zero each add
// one. A count above zero is repeated in passes without a signal, stamped 0, which sets a repeat
// apart from a real event; a count of zero is not sent.
TEST(FlowBlocksTest, Counter)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // At the limit a signal no longer raises the count but still sends it with the new time, hence
    // 3 at time 4. The initial value obeys the limit too: 5 with a limit of 3 starts at 3 and
    // returns to 3 on reset. With an initial value of 0 a reset makes the block silent again.
    // Changing the initial value has no effect on the running count; 7 appears only after the
    // reset.
    runCases(harness, {
                          {"counts_and_repeats_stamped_zero",
                           "FilterCounter",
                           {},
                           {{{}, {none("count")}},
                            {{{"signal", m({9}), 1}}, {{"count", m({1}), 1}}},
                            {{{"signal", Empty, 2}}, {{"count", m({2}), 2}}},
                            {{{"signal", m({0}), 3}}, {{"count", m({3}), 3}}},
                            {{}, {{"count", m({3}), 0}}}}},
                          {"limit",
                           "FilterCounter",
                           {{"limit", "3"}},
                           {{{{"signal", m({1}), 1}}, {{"count", m({1}), 1}}},
                            {{{"signal", m({1}), 2}}, {{"count", m({2}), 2}}},
                            {{{"signal", m({1}), 3}}, {{"count", m({3}), 3}}},
                            {{{"signal", m({1}), 4}}, {{"count", m({3}), 4}}}}},
                          {"initial_above_limit",
                           "FilterCounter",
                           {{"initial", "5"}, {"limit", "3"}},
                           {{{}, {{"count", m({3}), 0}}},
                            {{{"signal", m({1}), 1}}, {{"count", m({3}), 1}}},
                            {{}, {{"count", m({3}), 0}}, {"reset"}}}},
                          {"initial_sent_before_any_signal",
                           "FilterCounter",
                           {{"initial", "2"}},
                           {{{}, {{"count", m({2}), 0}}},
                            {{{"signal", m({1}), 1}}, {{"count", m({3}), 1}}}}},
                          {"reset_to_zero_stops_sending",
                           "FilterCounter",
                           {},
                           {{{{"signal", m({1}), 1}}, {{"count", m({1}), 1}}},
                            {{}, {none("count")}, {"reset"}},
                            {{{"signal", m({1}), 2}}, {{"count", m({1}), 2}}}}},
                          {"new_initial_waits_for_a_reset",
                           "FilterCounter",
                           {},
                           {{{{"signal", m({1}), 1}}, {{"count", m({1}), 1}}},
                            {{}, {{"count", m({1}), 0}}, {}, {{"initial", "7"}}},
                            {{}, {{"count", m({7}), 0}}, {"reset"}}}},
                      });
}

// Selectors count from zero while output names count from one, so selector 1 means demux#2. A
// signal that no output can take is dropped, not kept for a later selector.
TEST(FlowBlocksTest, Demux)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // Selectors are cut toward zero: 1.9 becomes 1, and -0.5 becomes 0 and picks demux#1. With two
    // outputs, 2 is already out of range. An empty selector repeats the one before, so it picks
    // demux#2 after a 1 but still drops the signal after a NaN. Values such as 3e9 and negative
    // infinity do not fit a 32-bit index and must be treated as out of range. In the last case the
    // selector waits for its signal, serves it once, and the next signal finds none.
    runCases(
        harness,
        {
            {"selectors",
             "FilterDemux",
             {},
             {{{{"selector", m({1.9}), 1}, {"signal", m({7}), 1}},
               {none("demux#1"), {"demux#2", m({7}), 1}}},
              {{{"selector", m({2}), 2}, {"signal", m({8}), 2}},
               {none("demux#1"), none("demux#2")}},
              {{{"selector", m({-0.5}), 3}, {"signal", m({9}), 3}},
               {{"demux#1", m({9}), 3}, none("demux#2")}},
              {{{"selector", m({1}), 4}, {"signal", m({1}), 4}}, {{"demux#2", m({1}), 4}}},
              {{{"selector", Empty, 5}, {"signal", Empty, 5}}, {{"demux#2", Empty, 5}}}}},
            {"unusable_selectors_drop_until_a_valid_one",
             "FilterDemux",
             {},
             {{{{"selector", m({NaN}), 1}, {"signal", m({1}), 1}}, {none("demux#1")}},
              {{{"selector", Empty, 2}, {"signal", m({2}), 2}}, {none("demux#1"), none("demux#2")}},
              {{{"selector", m({3e9}), 3}, {"signal", m({3}), 3}}, {none("demux#1")}},
              {{{"selector", m({-INFINITY}), 4}, {"signal", m({4}), 4}}, {none("demux#1")}},
              {{{"selector", m({1}), 5}, {"signal", m({5}), 5}}, {{"demux#2", m({5}), 5}}}}},
            {"selector_waits_for_its_signal",
             "FilterDemux",
             {},
             {{{{"selector", m({1}), 1}}, {none("demux#1"), none("demux#2")}},
              {{{"signal", m({6}), 2}}, {{"demux#2", m({6}), 2}}},
              {{{"signal", m({7}), 3}}, {none("demux#2")}}}},
        });
}

// Outputs are added and removed at the high end. Those that stay keep the links the harness made
// when it created the block.
TEST(FlowBlocksTest, DemuxOutputNumberKeepsTheLinksOfTheOutputsThatStay)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterDemux");
    Weft::Core::Filter& demux = block.filter();
    block.set("outputNumber", "3");
    // The next line fetches this pin by name, so the test ends here if it is absent.
    ASSERT_TRUE(demux.hasOutputPin("demux#3"));
    // A new output starts without a link, even though the two original ones have theirs.
    EXPECT_FALSE(demux.getOutputPin("demux#3").isAttached());

    block.set("outputNumber", "1");
    EXPECT_EQ(demux.getOutputPins().size(), 1u);
    // Going down to one output must not replace the first pin by a new one, which would have no
    // link.
    EXPECT_TRUE(demux.getOutputPin("demux#1").isAttached());
    EXPECT_FALSE(demux.hasOutputPin("demux#2"));

    BlockTest::expectFailure([&] { block.set("outputNumber", "21"); }, "Out of range",
                             "21 does not fit in [1;20], (step : 1)");
    // The refused value leaves the stored number as it was, in step with the single pin that
    // exists.
    EXPECT_EQ(block.get("outputNumber"), "1");
}

// The gate is decided anew in each pass and remembers nothing: a missing enable closes it, even
// right after a pass in which it was open.
TEST(FlowBlocksTest, Enable)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // One non-zero element anywhere opens the gate, so {0, 1} passes while {0, 0} and an empty
    // matrix do not; NaN counts as non-zero. The value of a closed pass is lost: the enable of the
    // last pass comes without input, and neither the 3 nor the 4 turned away earlier comes out.
    runCases(harness, {
                          {"gate_per_pass",
                           "FilterEnable",
                           {},
                           {{{{"enable", m({0, 0}), 1}, {"in", m({1}), 1}}, {none("out")}},
                            {{{"enable", m({0, 1}), 2}, {"in", m({2}), 2}}, {{"out", m({2}), 2}}},
                            {{{"in", m({3}), 3}}, {none("out")}},
                            {{{"enable", Empty, 4}, {"in", m({4}), 4}}, {none("out")}},
                            {{{"enable", m({NaN}), 5}, {"in", Empty, 5}}, {{"out", Empty, 5}}},
                            {{{"enable", m({1}), 6}}, {none("out")}}}},
                      });
}

// These blocks react to whether a value arrives and to its time. An empty matrix is a value like
// any other here: it fills its gap and has a time stamp.
TEST(FlowBlocksTest, GapFillingGetTimestampAndIsComing)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // The filler takes the time of the last real signal, 0 before there has been one and 3 after
    // the signal of pass 2. Its text form "1 2 5 6" is one row of two columns, used from the pass
    // that sets it. FilterIsComing instead goes back to time 0 whenever its input is missing,
    // without remembering the 2.
    runCases(harness, {
                          {"fills_with_the_last_time",
                           "FilterGapFilling",
                           {},
                           {{{}, {{"signalFilled", m({0}), 0}}},
                            {{{"signal", m({1, 2}), 3}}, {{"signalFilled", m({1, 2}), 3}}},
                            {{}, {{"signalFilled", m({0}), 3}}},
                            {{}, {{"signalFilled", m({5, 6}), 3}}, {}, {{"fill", "1 2 5 6"}}},
                            {{{"signal", Empty, 4}}, {{"signalFilled", Empty, 4}}}}},
                          {"time_stamp",
                           "FilterGetTimestamp",
                           {},
                           {{{{"in", m({1, 2}), 12.5}}, {{"timestamp", m({12.5}), 12.5}}},
                            {{{"in", Empty, 3}}, {{"timestamp", m({3}), 3}}},
                            {{}, {none("timestamp")}}}},
                          {"presence",
                           "FilterIsComing",
                           {},
                           {{{}, {{"out", m({0}), 0}}},
                            {{{"in", m({9}), 2}}, {{"out", m({1}), 2}}},
                            {{}, {{"out", m({0}), 0}}}}},
                      });
}

// A valid selector sends the value of its input and takes one value from each of the others as
// well, so the inputs stay in step. Values wait as long as no selector comes.
TEST(FlowBlocksTest, Mux)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // In the first case selector 0 sends the 1 and discards the 2, so selector 1 then finds
    // nothing. Selectors 5 and NaN touch no input: the 2 is still there when 1.5, cut to 1, asks
    // for it, and that pass also uses up the 1. An empty selector keeps the current choice, which
    // is the first input at the start. In the last case a 1 is remembered although mux#2 had
    // nothing to send, so the next empty selector reads mux#2.
    runCases(
        harness,
        {
            {"discards_one_value_of_the_others",
             "FilterMux",
             {},
             {{{{"selector", m({0}), 1}, {"mux#1", m({1}), 1}, {"mux#2", m({2}), 2}},
               {{"signalSelected", m({1}), 1}}},
              {{{"selector", m({1}), 3}}, {none("signalSelected")}}}},
            {"out_of_range_discards_nothing",
             "FilterMux",
             {},
             {{{{"selector", m({5}), 1}, {"mux#1", m({1}), 1}, {"mux#2", m({2}), 2}},
               {none("signalSelected")}},
              {{{"selector", m({NaN}), 2}}, {none("signalSelected")}},
              {{{"selector", m({1.5}), 3}}, {{"signalSelected", m({2}), 2}}},
              {{{"selector", m({0}), 4}}, {none("signalSelected")}}}},
            {"values_wait_for_a_selector",
             "FilterMux",
             {},
             {{{{"mux#1", m({1}), 1}}, {none("signalSelected")}},
              {{{"selector", Empty, 2}}, {{"signalSelected", m({1}), 1}}},
              {{{"selector", m({1}), 3}}, {none("signalSelected")}},
              {{{"selector", Empty, 4}, {"mux#2", Empty, 4}}, {{"signalSelected", Empty, 4}}}}},
        });
}

// Both blocks hold values back until a reset: one after its first value, the other as long as the
// value stays the same. The command acts before the input of its pass, so that input already goes
// out.
TEST(FlowBlocksTest, OnceAndOneShot)
{
    BlockTest::BlockHarness harness(PublicPlugin);
    // FilterOneShot compares shape as well as elements: adding a third column holding 0 counts as
    // a change, and so does the same 1, 3, 0 as a column instead of a row. Two empty matrices are
    // equal, so the second is held back, whereas a NaN makes each value differ from the one
    // before. A reset in a pass without input sends nothing by itself; it lets the next value
    // through even if it repeats the last one.
    runCases(harness,
             {
                 {"first_value_stamped_now",
                  "FilterOnce",
                  {},
                  {{{{"in", m({1}), 1}}, {{"out", m({1}), Now}}},
                   {{{"in", m({2}), 2}}, {none("out")}},
                   {{{"in", m({3}), 3}}, {{"out", m({3}), Now}}, {"reset"}},
                   {{{"in", m({4}), 4}}, {none("out")}}}},
                 {"changes_only",
                  "FilterOneShot",
                  {},
                  {{{{"signalIn", m({1, 2}), 1}}, {{"signalOut", m({1, 2}), 1}}},
                   {{{"signalIn", m({1, 2}), 2}}, {none("signalOut")}},
                   {{{"signalIn", m({1, 3}), 3}}, {{"signalOut", m({1, 3}), 3}}},
                   {{{"signalIn", m({1, 3, 0}), 4}}, {{"signalOut", m({1, 3, 0}), 4}}},
                   {{{"signalIn", m({1, 3, 0}), 5}}, {{"signalOut", m({1, 3, 0}), 5}}, {"reset"}},
                   {{{"signalIn", matrix(3, 1, {1, 3, 0}), 6}},
                    {{"signalOut", matrix(3, 1, {1, 3, 0}), 6}}}}},
                 {"nan_always_differs",
                  "FilterOneShot",
                  {},
                  {{{{"signalIn", m({NaN, 1}), 1}}, {{"signalOut", m({NaN, 1}), 1}}},
                   {{{"signalIn", m({NaN, 1}), 2}}, {{"signalOut", m({NaN, 1}), 2}}}}},
                 {"empty_then_empty",
                  "FilterOneShot",
                  {},
                  {{{{"signalIn", Empty, 1}}, {{"signalOut", Empty, 1}}},
                   {{{"signalIn", Empty, 2}}, {none("signalOut")}}}},
                 {"reset_waits_for_a_value",
                  "FilterOneShot",
                  {},
                  {{{{"signalIn", m({1}), 1}}, {{"signalOut", m({1}), 1}}},
                   {{}, {none("signalOut")}, {"reset"}},
                   {{{"signalIn", m({1}), 2}}, {{"signalOut", m({1}), 2}}}}},
             });
}

} // namespace
} // namespace FlowBlocksTest
