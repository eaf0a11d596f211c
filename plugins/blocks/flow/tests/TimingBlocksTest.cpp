// The wall-clock, pacing and sample-shift blocks. Time is a fake clock the
// test moves by hand, so nothing here sleeps or depends on the machine's
// speed; only the UTC time stamp and a stop during a long wait use the real one.
#include "PassTable.h"
#include "TestBlocks.h"

#include "BlockTest/FakeTimeSource.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/TimeSource.h"

#include <Poco/Timestamp.h>

#include <gtest/gtest.h>

#include <atomic>
#include <numeric>

namespace FlowBlocksTest
{
namespace
{

using FakeTime = BlockTest::FakeTimeSource;

// A pass at each step: the clock moves on, values are fed, then one output is checked.
struct Step
{
    // The clock moves before the commands, the feeds and the pass, so a step's result already
    // counts this time.
    std::int64_t advanceMs;
    std::vector<Feed> feeds;
    Expect expect;
    std::vector<std::string> commands = {};
};

void runSteps(BlockTest::BlockHarness& harness, FakeTime& clock, BlockTest::TestedBlock& block,
              const std::vector<Step>& steps)
{
    int index = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE("step " + std::to_string(++index));
        clock.ms += step.advanceMs;
        for (const std::string& command : step.commands)
            block.command(command);
        for (const Feed& feed : step.feeds)
            block.feed(feed.pin, feed.value, feed.time);
        const double before = engineNow();
        harness.pass();
        checkExpect(block, step.expect, before, engineNow());
    }
}

class TimingTest : public ::testing::Test
{
protected:
    // Members are built in this order and destroyed in reverse: the fake clock is there before the
    // harness exists and outlives its blocks.
    FakeTime clock;
    BlockTest::BlockHarness harness{InternalPlugin};
};

TEST_F(TimingTest, TimeoutReportsAQuietInput)
{
    const Expect zero{"Timedout", m({0}), 4};
    const Expect one{"Timedout", m({1}), 4};
    BlockTest::TestedBlock& block = harness.create("FilterTimeout", "every_half_second");
    // The limit, 1 s by default, must be exceeded: after the input stamped 4, two steps of 500 ms
    // still give 0 and one more millisecond gives 1. A reset starts the wait again, and an input
    // clears the timeout in the pass that brings it.
    runSteps(harness, clock, block,
             {{0, {{"Input", m({0}), 1}}, {"Timedout", m({0}), 1}},
              {500, {{"Input", m({0}), 2}}, {"Timedout", m({0}), 2}},
              {500, {{"Input", m({0}), 3}}, {"Timedout", m({0}), 3}},
              {500, {{"Input", m({0}), 4}}, zero},
              {500, {}, zero},
              {500, {}, zero},
              {1, {}, one},
              {5000, {}, one},
              {0, {}, zero, {"Reset"}},
              {1001, {}, one},
              {0, {{"Input", m({0}), 5}}, {"Timedout", m({0}), 5}}});

    BlockTest::TestedBlock& strict = harness.create("FilterTimeout", "on_non_zero_input");
    // Now a 0 or an empty value updates the stamp but not the wait, so the 1 stays. [0 2] ends it,
    // since one non-zero element is enough.
    strict.set("ResetOnAnyInput", "0");
    runSteps(harness, clock, strict,
             {{0, {}, {"Timedout", m({0}), 0}},
              {1500, {{"Input", m({0}), 1}}, {"Timedout", m({1}), 1}},
              {0, {{"Input", Empty, 2}}, {"Timedout", m({1}), 2}},
              {0, {{"Input", m({0, 2}), 3}}, {"Timedout", m({0}), 3}}});

    BlockTest::TestedBlock& checked = harness.create("FilterTimeout", "checked");
    for (const char* refused : {"0", "-1"})
        BlockTest::expectFailure([&] { checked.set("Timeout (s)", refused); }, "Bad data format",
                                 "Must be a positive value");
    EXPECT_EQ(checked.get("Timeout (s)"), "1");
}

// Elapsed times come from the monotonic clock in 64 bits: a step of the wall
// clock fakes no timeout or trigger, and 50 quiet days do not wrap to 500 ms.
TEST_F(TimingTest, ElapsedTimesIgnoreTheWallClockAndDoNotWrap)
{
    BlockTest::TestedBlock& timeout = harness.create("FilterTimeout", "timeout");
    BlockTest::TestedBlock& trigger = harness.create("FilterTimeTrigger", "trigger");
    // A failed ASSERT returns from this lambda only. That is enough to keep the lines below it
    // from reading an absent output.
    auto pass = [&](std::int64_t advanceMs, double timedOut, double triggered)
    {
        clock.ms += advanceMs;
        harness.pass();
        ASSERT_TRUE(timeout.output("Timedout").has_value());
        ASSERT_TRUE(trigger.output("TimeTriggered").has_value());
        EXPECT_EQ(timeout.output("Timedout")->value(0, 0), timedOut);
        EXPECT_EQ(trigger.output("TimeTriggered")->value(0, 0), triggered);
    };
    pass(0, 0, 0);
    clock.utcStepS = -3600;
    pass(100, 0, 0);
    clock.utcStepS = 3600;
    pass(100, 0, 0);
    // 2^32 + 500 ms is about 49.7 days. Cut to 32 bits it would read as 500 ms, or 700 ms with the
    // 200 ms already gone, and neither block would reach its 1 s.
    pass((std::int64_t(1) << 32) + 500, 1, 1);
}

TEST_F(TimingTest, TimeTriggerKeepsOneTriggerPerPeriod)
{
    BlockTest::TestedBlock& block = harness.create("FilterTimeTrigger");
    // Passes 40 ms apart cannot hit each multiple of 100 ms. The trigger at 120 ms carries 20 ms
    // over, so the next comes at 200 ms, and the gaps alternate between three and two passes.
    block.set("Period (s)", "0.1");
    int triggers = 0;
    for (int pass = 0; pass < 2500; ++pass)
    {
        harness.pass();
        const BlockTest::PassOutput& output = block.output("TimeTriggered");
        ASSERT_TRUE(output.has_value());
        triggers += output->value(0, 0) == 1.0;
        clock.ms += 40;
    }
    // Without the carried phase a trigger would take three passes: 833.
    EXPECT_GE(triggers, 999);
    // 2500 passes at 40 ms span 100 s, which holds 1000 periods; the last pass starts at 99.96 s,
    // hence the margin of one.
    EXPECT_LE(triggers, 1000);

    BlockTest::expectFailure([&] { block.set("Period (s)", "0"); }, "Out of range",
                             "0 does not fit in [0.001;10000], (step : 0.001)");
}

TEST_F(TimingTest, TimeTriggerForwardAndReset)
{
    const Expect noOut = none("TimeTriggered");
    BlockTest::TestedBlock& forward = harness.create("FilterTimeTrigger", "forward");
    forward.set("Output mode", "1");
    // The trigger at 1000 ms finds no value to forward. The input at 1500 ms is held until 2000 ms
    // and goes out with the current time, not its own 3; it is sent again a period later. Here a
    // full period suffices: 999 ms give nothing, 1 ms more does.
    runSteps(harness, clock, forward,
             {{0, {}, noOut},
              {1000, {}, noOut},
              {500, {{"Input", m({5, 6}), 3}}, noOut},
              {500, {}, {"TimeTriggered", m({5, 6}), Now}},
              {999, {}, noOut},
              {1, {}, {"TimeTriggered", m({5, 6}), Now}}});

    // 750 ms leave a phase of 250 ms, which the reset keeps: the next trigger
    // comes 250 ms after the reset pass.
    BlockTest::TestedBlock& binary = harness.create("FilterTimeTrigger", "binary");
    binary.set("Period (s)", "0.5");
    const Expect zero{"TimeTriggered", m({0}), Now};
    const Expect one{"TimeTriggered", m({1}), Now};
    // The 100 ms before the reset are dropped. The phase then grows from 250 to 499 ms, one short
    // of the period, and the last millisecond triggers. Without the reset, 250 + 100 + 249 = 599
    // ms would have triggered a step earlier.
    runSteps(
        harness, clock, binary,
        {{0, {}, zero}, {750, {}, one}, {100, {}, zero, {"Reset"}}, {249, {}, zero}, {1, {}, one}});
}

TEST_F(TimingTest, TimeSequencerPacesTheTicks)
{
    struct Row
    {
        double tick;
        std::vector<std::int64_t> sleeps;
        std::optional<CvxMatrixXd> out;
    };
    struct Sequence
    {
        const char* name;
        std::vector<std::pair<std::string, std::string>> properties;
        std::vector<Row> rows;
    };
    // "out" is the difference from the previous tick, and the wait is that gap less 1 ms, cut into
    // slices of at most maxSleepMs: 0.35 s gives 349 ms as 100, 100, 100 and 49. Half a
    // millisecond still makes one sleep of 0, while a first, equal or earlier tick makes none.
    const std::vector<Sequence> sequences{
        {"ticks",
         {},
         {{10.0, {}, m({0})},
          {10.5, {100, 100, 100, 100, 99}, m({0.5})},
          {11.5, {100, 100, 100, 100, 100, 100, 100, 100, 100, 99}, m({1.0})}}},
        {"slices",
         {{"maxSleepMs", "100"}},
         {{0.0, {}, m({0})}, {0.35, {100, 100, 100, 49}, m({0.35})}}},
        {"below_a_millisecond", {}, {{3.0, {}, m({0})}, {3.0005, {0}, m({0.0005})}}},
        {"back_in_time", {}, {{3.0, {}, m({0})}, {2.0, {}, m({-1})}, {2.0, {}, m({0})}}},
        {"one_long_sleep", {{"maxSleepMs", "2000"}}, {{1.0, {}, m({0})}, {2.0, {999}, m({1})}}},
    };
    for (const Sequence& sequence : sequences)
    {
        SCOPED_TRACE(sequence.name);
        // A new block per sequence has no previous tick, which is why each one opens with an
        // output of 0.
        BlockTest::TestedBlock& block = harness.create("FilterTimeSequencer", sequence.name);
        for (const auto& property : sequence.properties)
            block.set(property.first, property.second);
        for (const Row& row : sequence.rows)
        {
            SCOPED_TRACE(row.tick);
            clock.sleeps.clear();
            // The 99 and the stamp 1234 are there to be ignored: the first element alone is the
            // tick, and it becomes the output's time.
            block.feed("tick", m({row.tick, 99}), 1234);
            harness.pass();
            EXPECT_EQ(clock.sleeps, row.sleeps);
            EXPECT_TRUE(BlockTest::isOutput(block.output("out"), *row.out, row.tick,
                                            BlockTest::Match{1e-9}));
        }
        harness.destroy(block);
    }
}

TEST_F(TimingTest, TimeSequencerEmptyTickAndClear)
{
    BlockTest::TestedBlock& block = harness.create("FilterTimeSequencer");
    // The empty tick does not replace the 5, so 6 gives 1. The Clear takes effect before the tick
    // of its step, so 100 counts as a first tick and gives 0, not 94.
    runSteps(harness, clock, block,
             {{0, {{"tick", m({5}), 1}}, {"out", m({0}), 5}},
              {0, {{"tick", Empty, 2}}, none("out")},
              {0, {{"tick", m({6}), 3}}, {"out", m({1}), 6}},
              {0, {{"tick", m({100}), 4}}, {"out", m({0}), 100}, {"Clear"}}});
    // Only the step from 5 to 6 slept, for 999 ms; the jump to 100 added nothing.
    EXPECT_EQ(std::accumulate(clock.sleeps.begin(), clock.sleeps.end(), std::int64_t(0)), 999);

    for (const char* refused : {"0", "-5"})
        BlockTest::expectFailure([&] { block.set("maxSleepMs", refused); }, "Bad data format",
                                 "Must be a positive value");
    EXPECT_EQ(block.get("maxSleepMs"), "100");
}

TEST_F(TimingTest, TimeShifting)
{
    const Expect noOut = none("out");
    // b is wider than the others, so the queue also has to carry values of different sizes.
    const CvxMatrixXd a = m({1}), b = m({2, 2}), c = m({3}), d = m({4});
    // With "Shift" on, each input sends the value from "Time Shift" inputs before, under the
    // current input's stamp: a goes out at 3, b at 4. With it off, the shift of 2 has no effect.
    // Writing either property empties the queue even when the value stays the same, as Clear does,
    // so the next output is missing again.
    const std::vector<Case> cases{
        {"passes_through",
         "FilterTimeShifting",
         {{"Time Shift", "2"}},
         {{{{"in", a, 1}}, {{"out", a, 1}}},
          {{{"in", Empty, 2}}, {noOut}},
          {{{"in", b, 3}}, {{"out", b, 3}}}}},
        {"shifted_by_two",
         "FilterTimeShifting",
         {{"Shift", "1"}, {"Time Shift", "2"}},
         {{{{"in", a, 1}}, {noOut}},
          {{{"in", b, 2}}, {noOut}},
          {{{"in", c, 3}}, {{"out", a, 3}}},
          {{{"in", d, 4}}, {{"out", b, 4}}}}},
        {"shift_of_zero",
         "FilterTimeShifting",
         {{"Shift", "1"}},
         {{{{"in", a, 1}}, {{"out", a, 1}}}, {{{"in", b, 2}}, {{"out", b, 2}}}}},
        {"setting_again_empties_the_queue",
         "FilterTimeShifting",
         {{"Shift", "1"}, {"Time Shift", "1"}},
         {{{{"in", a, 1}}, {noOut}},
          {{{"in", b, 2}}, {{"out", a, 2}}},
          {{{"in", c, 3}}, {noOut}, {}, {{"Time Shift", "1"}}},
          {{{"in", d, 4}}, {{"out", c, 4}}},
          {{{"in", a, 5}}, {noOut}, {"Clear"}},
          {{{"in", b, 6}}, {noOut}, {}, {{"Shift", "1"}}},
          {{{"in", c, 7}}, {{"out", b, 7}}}}},
    };
    runCases(harness, cases);
    BlockTest::TestedBlock& block = harness.create("FilterTimeShifting");
    BlockTest::expectFailure([&] { block.set("Time Shift", "1001"); }, "Out of range",
                             "1001 does not fit in [0;1000], (step : 1)");
}

// The real UTC clock, within the readings taken around the pass.
TEST(TimestampTest, SendsTheCurrentUnixTime)
{
    auto unixNow = [] { return static_cast<double>(Poco::Timestamp().epochMicroseconds()) * 1e-6; };
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterTimestamp");
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("UTC Timestamp")));

    block.feed("Input", m({1}), 42.0);
    double before = unixNow();
    harness.pass();
    double after = unixNow();
    const BlockTest::PassOutput& stamped = block.output("UTC Timestamp");
    ASSERT_TRUE(stamped.has_value());
    EXPECT_EQ(stamped->time, 42.0);
    EXPECT_GE(stamped->value(0, 0), before);
    EXPECT_LE(stamped->value(0, 0), after);

    block.set("ForceFlush", "1");
    before = unixNow();
    harness.pass();
    after = unixNow();
    const BlockTest::PassOutput& forced = block.output("UTC Timestamp");
    ASSERT_TRUE(forced.has_value());
    // With no input, one clock reading serves as both value and stamp, so the two must be exactly
    // equal.
    EXPECT_EQ(forced->time, forced->value(0, 0));
    EXPECT_GE(forced->time, before);
    EXPECT_LE(forced->time, after);
}

// Passes the system's clocks on, noting each sleep as it begins.
class SpyTime : public Weft::Core::TimeSource
{
public:
    // current() is read before install(), otherwise the spy would pass its calls to itself without
    // end.
    SpyTime() : _system(current()) { install(this); }
    ~SpyTime() override { install(nullptr); }

    std::int64_t monotonicMs() override { return _system.monotonicMs(); }
    double utcSeconds() override { return _system.utcSeconds(); }
    bool sleepMs(std::int64_t ms, Weft::Core::LayoutManager* flow) override
    {
        longest = std::max<std::int64_t>(longest, ms);
        // Counted after longest is set, so a test that sees the count finds the length too. The
        // count is never lowered: it tells how many sleeps began.
        ++sleeping;
        const bool slept = _system.sleepMs(ms, flow);
        cut += !slept;
        return slept;
    }

    std::atomic<int> sleeping{0};
    std::atomic<int> cut{0};
    std::atomic<std::int64_t> longest{0};

private:
    Weft::Core::TimeSource& _system;
};

// A gap of 1e6 s between two ticks: stop() ends the wait at once, and the
// tick still goes out.
TEST(TimeSequencerStopTest, StopEndsALongWait)
{
    // Declared first so that it is destroyed last, after the flow that sleeps through it.
    SpyTime spy;
    Source<CvxMatrixXd> source("source");
    Sink<CvxMatrixXd> sink("sink");
    BlockTest::BlockHarness harness(InternalPlugin);
    Weft::Core::FilterManager& flow = harness.getFlowManager().createFilterManager("replay");
    flow.injectFilter(source);
    flow.injectFilter(sink);
    Weft::Core::Filter& sequencer =
        flow.createFilter("sequencer", "FilterTimeSequencer", "FlowInternal", "1.1.4",
                          Weft::Core::FactoryResolver::Exact);
    // Larger than the wait of 999999999 ms, so the whole gap is a single sleep.
    sequencer.properties().get("maxSleepMs").deSerialize("2147483647");
    source.out.addTarget(sequencer.getInputPin("tick"));
    sequencer.getOutputPin("out").addTarget(sink.in);

    source.queue(m({1.0}), 1);
    source.queue(m({1.0 + 1e6}), 2);
    flow.setMinPeriod(1);
    flow.start();
    // Stopping sooner could come before the second tick is being waited for, and nothing would be
    // cut.
    ASSERT_TRUE(eventually([&] { return spy.sleeping == 1; }));
    flow.stop();
    EXPECT_FALSE(flow.isStarted());
    EXPECT_EQ(spy.cut, 1);
    EXPECT_EQ(spy.longest, 999999999);
    const auto samples = sink.samples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].time, 1.0 + 1e6);

    flow.extractFilter(source);
    flow.extractFilter(sink);
}

} // namespace
} // namespace FlowBlocksTest
