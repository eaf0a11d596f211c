// The running accumulators of the internal statistics plug-in,
// FilterStatistics and FilterLinearRegression2d, pass by pass, and the
// non-blocking reset inputs linked from another running flow.
#include "ArrayTestSupport.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{

using namespace BlockTest;
using namespace ArrayTest;

// Drives a block through a BlockHarness: values are fed to named inputs with a time stamp, a pass
// is run, and the value and stamp flushed on the outputs are compared with figures worked out by
// hand. The accumulators live inside the block, so a table case gets a block of its own and
// nothing carries over from the case before. The last test does not step passes itself: it starts
// two flows, links Counter, Silent and Sink around a block, and polls the count that Sink keeps.
const char* const runningStatsPlugin = "WeftPluginArrayStatsInternal-1.2.4";

// The order matters: the first test pairs entry i with the i-th matrix of its expected arrays, so
// moving or adding a name means changing those arrays and the literal 8 as well.
const char* const statisticNames[] = {"N", "min", "max", "mean", "sum", "sumsqr", "stddev", "var"};

TEST(ArrayRunningStatisticsTest, RunningStatisticsOfEveryElementSinceTheLastReset)
{
    BlockHarness harness(runningStatsPlugin);
    TestedBlock& block = harness.create("FilterStatistics");
    block.feed("in", matrix(1, 2, {1, 2}), 1.0);
    harness.pass();
    // After one sample sumsqr is its square (2 gives 4), and the spread is 0 rather than
    // undefined.
    const CvxMatrixXd first[] = {matrix(1, 2, {1, 1}), matrix(1, 2, {1, 2}), matrix(1, 2, {1, 2}),
                                 matrix(1, 2, {1, 2}), matrix(1, 2, {1, 2}), matrix(1, 2, {1, 4}),
                                 matrix(1, 2, {0, 0}), matrix(1, 2, {0, 0})};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(isOutput(block.output(statisticNames[i]), first[i], 1.0)) << statisticNames[i];
    block.feed("in", matrix(1, 2, {3, 4}), 2.0);
    harness.pass();
    // Each element has its own history. The first saw 1 and 3: sum 4, sumsqr 1 + 9 = 10, var 10 /
    // 2 - 2 * 2 = 1. The divisor is the count N; N - 1 would give 2.
    const CvxMatrixXd second[] = {
        matrix(1, 2, {2, 2}), matrix(1, 2, {1, 2}),   matrix(1, 2, {3, 4}), matrix(1, 2, {2, 3}),
        matrix(1, 2, {4, 6}), matrix(1, 2, {10, 20}), matrix(1, 2, {1, 1}), matrix(1, 2, {1, 1})};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(isOutput(block.output(statisticNames[i]), second[i], 2.0)) << statisticNames[i];

    // The same count in another shape keeps the accumulators, paired in row order.
    block.feed("in", matrix(2, 1, {5, 6}), 3.0);
    harness.pass();
    // The first element has now seen 1, 3 and 5, the second 2, 4 and 6. The outputs take the 2 by
    // 1 shape of the newest input.
    EXPECT_TRUE(isOutput(block.output("N"), matrix(2, 1, {3, 3}), 3.0));
    EXPECT_TRUE(isOutput(block.output("mean"), matrix(2, 1, {3, 4}), 3.0));

    // Another count starts afresh.
    block.feed("in", matrix(1, 3, {1, 2, 3}), 4.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("N"), matrix(1, 3, {1, 1, 1}), 4.0));
    EXPECT_TRUE(isOutput(block.output("sum"), matrix(1, 3, {1, 2, 3}), 4.0));
}

TEST(ArrayRunningStatisticsTest, RunningStatisticsResets)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps; // "N" after each pass
    };
    // A nonzero reset value that arrives with a sample clears the accumulators before that sample
    // is counted, so N reads 1. A 0 or an empty matrix leaves them alone and N goes on to 2. A
    // reset value without a sample flushes nothing and is kept for the next sample.
    const Case cases[] = {
        {"reset value", {{one(1), {}, one(1)}, {one(2), one(1), one(1)}, {one(2), {}, one(2)}}},
        {"reset value 0", {{one(1), {}, one(1)}, {one(2), one(0), one(2)}}},
        {"empty reset value", {{one(1), {}, one(1)}, {one(2), CvxMatrixXd(0, 0), one(2)}}},
        {"reset value alone waits", {{one(1), {}, one(1)}, {{}, one(3), {}}, {one(2), {}, one(1)}}},
        // An empty input empties the accumulators and outputs nothing.
        {"empty input", {{one(1), {}, one(1)}, {CvxMatrixXd(0, 0), {}, {}}, {one(2), {}, one(1)}}},
    };
    BlockHarness harness(runningStatsPlugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterStatistics");
        double time = 0.0;
        for (const Step& step : c.steps)
        {
            time += 1.0;
            if (step.input)
                block.feed("in", *step.input, time);
            if (step.reset)
                block.feed("reset", *step.reset, time);
            harness.pass();
            for (const char* name : statisticNames)
            {
                if (step.expected)
                {
                    EXPECT_TRUE(block.output(name).has_value()) << name;
                }
                else
                {
                    EXPECT_TRUE(isNoOutput(block.output(name))) << name;
                }
            }
            if (step.expected)
            {
                EXPECT_TRUE(isOutput(block.output("N"), *step.expected, time));
            }
        }
        harness.destroy(block);
    }

    TestedBlock& block = harness.create("FilterStatistics");
    block.feed("in", one(4), 1.0);
    harness.pass();
    // The command also clears what came before: keeping the first sample would give a mean of (4 +
    // 6) / 2 = 5.
    block.command("reset");
    block.feed("in", one(6), 2.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("mean"), one(6), 2.0));
}

TEST(ArrayRunningStatisticsTest, RunningVarianceKeepsTheSpreadOfDataFarFromZero)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double variance;
    };
    // Squares near 1e16 are 2 apart in a double, so sumsqr / N minus the squared mean would lose
    // the 2/3 that the deviations -1, 0 and 1 give. Neither 0.1 nor 1e8 + 0.3 has an exact binary
    // form, so rounding in the accumulation could show up as a false spread.
    const Case cases[] = {
        {"offset", {1e8 + 1, 1e8 + 2, 1e8 + 3}, 2.0 / 3.0},
        {"constant", std::vector<double>(10, 0.1), 0.0},
        {"large constant", std::vector<double>(7, 1e8 + 0.3), 0.0},
    };
    BlockHarness harness(runningStatsPlugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterStatistics");
        for (double value : c.values)
        {
            block.feed("in", one(value), 1.0);
            harness.pass();
            ASSERT_TRUE(block.output("var"));
            // Checked after each sample and not just at the end, since a variance rounded slightly
            // below zero has no real square root for stddev.
            EXPECT_GE(block.output("var")->value(0, 0), 0.0);
        }
        EXPECT_TRUE(isOutput(block.output("var"), one(c.variance), 1.0, numeric()));
        EXPECT_TRUE(isOutput(block.output("stddev"), one(std::sqrt(c.variance)), 1.0, numeric()));
        harness.destroy(block);
    }
}

// An input to link an output to after the block was made.
class Sink : public Weft::Core::Filter
{
public:
    explicit Sink(const std::string& name) : Filter(name, true), in("in", this) {}
    const char* getType() const override { return "Sink"; }
    void processData() override
    {
        if (in.updateData())
        {
            in.data(true);
            ++received;
        }
    }

    Weft::Core::InputPin<CvxMatrixXd> in;
    // Atomic because the last test reads it from its own thread while a running flow increments
    // it.
    std::atomic<int> received{0};
};

TEST(ArrayRunningStatisticsTest, RunningStatisticsFillOnlyAttachedOutputs)
{
    Sink sink("sink");
    BlockHarness harness(runningStatsPlugin);
    TestedBlock& block = harness.create("FilterStatistics");
    for (const char* name : statisticNames)
        if (std::string(name) != "mean")
            block.unlink(name);
    for (double value : {1.0, 2.0})
    {
        block.feed("in", one(value), value);
        harness.pass();
    }
    EXPECT_TRUE(isOutput(block.output("mean"), one(1.5), 2.0));
    for (const char* name : statisticNames)
    {
        if (std::string(name) != "mean")
        {
            EXPECT_EQ(0, block.heldValue(name).size()) << name;
        }
    }

    // Attached later, an output shows everything since the last reset.
    harness.getFlow().injectFilter(sink);
    // The sum had no target during the first two passes, yet the result is 1 + 2 + 3 = 6:
    // accumulation goes on whatever is linked, and only the filling of the outputs depends on the
    // links.
    block.filter().getOutputPin("sum").addTarget(sink.in);
    block.feed("in", one(3.0), 3.0);
    harness.pass();
    EXPECT_TRUE(matricesMatch(one(6.0), block.heldValue("sum")));
    EXPECT_EQ(0, block.heldValue("N").size());
    harness.getFlow().extractFilter(sink);
}

// The slope and intercept are set or left unset together, because the loop tests slope alone and
// then dereferences both.
struct RegressionStep
{
    std::optional<CvxMatrixXd> x;
    std::optional<CvxMatrixXd> y;
    std::optional<CvxMatrixXd> reset;
    std::optional<CvxMatrixXd> slope; // nothing: no output
    std::optional<CvxMatrixXd> intercept;
};

struct RegressionCase
{
    const char* name;
    // When false, the Reset input is unlinked and a pair is fitted as soon as it arrives. While it
    // is linked, a pair is held until there is a Reset value.
    bool resetAttached;
    std::vector<RegressionStep> steps;
};

TEST(ArrayRunningStatisticsTest, RunningRegressionFitsTheLineThroughThePairsSinceTheLastReset)
{
    const CvxMatrixXd zero = one(0);
    // The pairs (0,1), (1,3), (2,5) lie on y = 2x + 1. A single pair, or pairs sharing one x, fix
    // no slope, so a is 0 and n is the mean of y: 1, 2 and 6 give 3. In the waiting case 1 and NaN
    // clear the accumulators before the pair is added, whereas an empty value only releases it, so
    // (2,5) and (3,7) give slope 2 and intercept 1. A Reset value fed with a mismatched pair is
    // not used up; it serves the next matching pair.
    const RegressionCase cases[] = {
        {"line",
         true,
         {{one(0), one(1), zero, one(0), one(1)},
          {one(1), one(3), zero, one(2), one(1)},
          {one(2), one(5), zero, one(2), one(1)}}},
        {"constant x gives the mean of y",
         false,
         {{one(2), one(1), {}, one(0), one(1)},
          {one(2), one(2), {}, one(0), one(1.5)},
          {one(2), one(6), {}, one(0), one(3)}}},
        {"mismatched counts empty the accumulators",
         false,
         {{one(0), one(1), {}, one(0), one(1)},
          {one(1), one(3), {}, one(2), one(1)},
          {matrix(1, 2, {1, 2}), matrix(1, 3, {1, 2, 3}), {}, {}, {}},
          {one(2), one(5), {}, one(0), one(5)}}},
        {"empty x", false, {{CvxMatrixXd(0, 2), CvxMatrixXd(0, 2), {}, {}, {}}}},
        {"a pair waits for its Reset value",
         true,
         {{one(0), one(1), {}, {}, {}},
          {{}, {}, zero, one(0), one(1)},
          {one(1), one(3), one(1), one(0), one(3)},
          {one(2), one(5), one(NAN), one(0), one(5)},
          {one(3), one(7), CvxMatrixXd(0, 0), one(2), one(1)}}},
        {"a held Reset value waits out a mismatched pair",
         true,
         {{one(0), one(1), zero, one(0), one(1)},
          {matrix(1, 2, {0, 1}), one(1), one(1), {}, {}},
          {matrix(1, 2, {0, 1}),
           matrix(1, 2, {1, 3}),
           {},
           matrix(1, 2, {0, 0}),
           matrix(1, 2, {1, 3})}}},
        // Equal counts pair in row order; the outputs take the shape of x.
        {"shapes",
         false,
         {{matrix(1, 2, {0, 1}),
           matrix(2, 1, {1, 3}),
           {},
           matrix(1, 2, {0, 0}),
           matrix(1, 2, {1, 3})},
          {matrix(2, 1, {1, 2}),
           matrix(1, 2, {3, 5}),
           {},
           matrix(2, 1, {2, 2}),
           matrix(2, 1, {1, 1})}}},
    };
    BlockHarness harness(runningStatsPlugin);
    for (const RegressionCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterLinearRegression2d");
        if (!c.resetAttached)
            block.unlink("Reset");
        double time = 0.0;
        for (const RegressionStep& step : c.steps)
        {
            time += 1.0;
            SCOPED_TRACE("pass " + std::to_string(int(time)));
            if (step.x)
                block.feed("x", *step.x, time);
            // Stamped half a unit after x and Reset, so that the stamp of an output tells which
            // input it was taken from.
            if (step.y)
                block.feed("y", *step.y, time + 0.5);
            if (step.reset)
                block.feed("Reset", *step.reset, time);
            harness.pass();
            if (step.slope)
            {
                // Stamped with the time of y.
                const double when = block.output("a") ? block.output("a")->time : 0.0;
                EXPECT_TRUE(isOutput(block.output("a"), *step.slope, when, numeric()));
                EXPECT_TRUE(isOutput(block.output("n"), *step.intercept, when, numeric()));
                // The stamp is read from the output and not worked out from the pass number,
                // because a held pair comes out later: a y stamped 1.5 is flushed on pass 2.
                EXPECT_EQ(0.5, when - std::floor(when));
            }
            else
            {
                EXPECT_TRUE(isNoOutput(block.output("a")));
                EXPECT_TRUE(isNoOutput(block.output("n")));
            }
        }
        harness.destroy(block);
    }
}

TEST(ArrayRunningStatisticsTest, RunningRegressionResetCommandAndDataFarFromZero)
{
    BlockHarness harness(runningStatsPlugin);
    TestedBlock& block = harness.create("FilterLinearRegression2d");
    block.unlink("Reset");
    // x = 1e9 + k, y = 2k + 1: raw sums of x^2 and xy cancel here.
    for (int k = 0; k < 5; ++k)
    {
        block.feed("x", one(1e9 + k), k);
        block.feed("y", one(2 * k + 1), k);
        harness.pass();
    }
    // Here x squared is near 1e18, where doubles are 128 apart, while the squared deviations of
    // the five x values add up to only 10. The intercept is y - 2x = 2k + 1 - 2(1e9 + k) = 1 -
    // 2e9.
    EXPECT_TRUE(isOutput(block.output("a"), one(2), 4, numeric()));
    EXPECT_TRUE(isOutput(block.output("n"), one(1 - 2e9), 4, numeric()));

    block.command("reset");
    block.feed("x", one(5), 5);
    block.feed("y", one(8), 5);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("a"), one(0), 5));
    EXPECT_TRUE(isOutput(block.output("n"), one(8), 5));
}

// Flushes [k] stamped k on its k-th pass.
class Counter : public Weft::Core::Filter
{
public:
    explicit Counter(const std::string& name) : Filter(name, true), out("out", this) {}
    const char* getType() const override { return "Counter"; }
    void processData() override
    {
        _count += 1.0;
        out.data() = one(_count);
        out.flush(_count);
    }

    Weft::Core::OutputPin<CvxMatrixXd> out;

private:
    double _count = 0.0;
};

// Never sends anything.
class Silent : public Weft::Core::Filter
{
public:
    explicit Silent(const std::string& name) : Filter(name, true), out("out", this) {}
    const char* getType() const override { return "Silent"; }
    // The link from out exists but carries no value, which leaves the reset input it feeds
    // attached and empty.
    void processData() override {}

    Weft::Core::OutputPin<CvxMatrixXd> out;
};

TEST(ArrayRunningStatisticsTest, ResetInputFromAnIdleRunningFlowNeverStallsTheBlock)
{
    struct Case
    {
        const char* type;
        const char* input;
        const char* output;
    };
    const Case cases[] = {
        {"FilterMean", "input", "mean"},
        {"FilterStatistics", "in", "N"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        // These three are declared before the harness and so are destroyed after it. Each block
        // type gets a new set, which starts received at 0 again.
        Counter counter("counter");
        Silent silent("silent");
        Sink sink("sink");
        BlockHarness harness(runningStatsPlugin);
        Weft::Core::FlowManager& flows = harness.getFlowManager();
        Weft::Core::FilterManager& work = flows.createFilterManager("work");
        Weft::Core::FilterManager& idle = flows.createFilterManager("idle");
        work.setMinPeriod(1);
        idle.setMinPeriod(1);
        work.injectFilter(counter);
        work.injectFilter(sink);
        idle.injectFilter(silent);
        Weft::Core::Filter& block = work.createFilter("block", c.type, "ArrayStatsInternal",
                                                      "1.2.4", Weft::Core::FactoryResolver::Exact);
        counter.out.addTarget(block.getInputPin(c.input));
        silent.out.addTarget(block.getInputPin("reset"));
        block.getOutputPin(c.output).addTarget(sink.in);
        idle.start();
        work.start();
        // Generous for a loaded machine; a stalled block never gets there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The deadline only limits how long a failing run lasts; the expectation after the loop
        // decides the result.
        while (sink.received < 20 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // The flows are stopped before the filters are taken out, as a running flow would still be
        // calling their processData.
        work.stop();
        idle.stop();
        EXPECT_GE(sink.received, 20);
        work.extractFilter(counter);
        work.extractFilter(sink);
        idle.extractFilter(silent);
    }
}

} // namespace
