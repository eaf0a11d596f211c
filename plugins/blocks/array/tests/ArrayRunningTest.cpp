// The stateful blocks of the internal statistics plug-in: moving mean and
// median, running statistics and running regression, pass by pass, with
// their resets, window sizes and shape changes, and their reset inputs
// linked from another running flow.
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

// Feeds stamped values to a block, runs a pass and compares the value and stamp of what was
// flushed, where a missing value means that nothing may come out. The passes come from reference
// tables, replayed by runStreams, from Step lists, replayed by runWindowCase or by a loop in the
// test, or are written out in the test. What a block remembers between passes is the subject, so
// the order of the steps matters and a new stream or case starts on a new block. The last test
// lets two started flows do the passes and only counts what reaches Sink.
const char* const plugin = "WeftPluginArrayStatsInternal-1.2.4";

// For results that go through rounding, such as a variance of 2/3 or a fitted slope. The moving
// window cases use exact() instead, as their expected values are exact in a double.
Match numeric()
{
    Match match;
    match.tolerance = 1e-12;
    return match;
}

// A single number is a 1 by 1 matrix to the blocks, so tests of one element per sample use this
// for inputs and expected values alike.
CvxMatrixXd one(double value)
{
    return matrix(1, 1, {value});
}

// A reference table of streams: its cases are passes named
// "<stream>.<pass>", run in order on one block per stream.
struct StreamFile
{
    const char* file;
    // The names are matched to the table by position: inputs[i] receives the i-th input of each
    // case, and outputs[i] is compared with its i-th output.
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    Match match;
};

// Replays one table. The block is kept from case to case while the stream name stays the same, so
// each pass sees the state left by the passes before it, and it is replaced when the name changes.
void runStreams(BlockHarness& harness, const StreamFile& file)
{
    TestedBlock* block = nullptr;
    std::string stream;
    double time = 0.0;
    for (const OracleCase& oracle : readOracleTable(std::string(ARRAY_ORACLE_DIR "/") + file.file))
    {
        SCOPED_TRACE(oracle.where + " " + oracle.type + " " + oracle.name);
        // These assertions leave the function on a mismatch, because the loops below index the
        // case with the sizes taken from the file entry.
        ASSERT_EQ(file.inputs.size(), oracle.inputs.size());
        ASSERT_EQ(file.outputs.size(), oracle.outputs.size());
        // A case named "a.2" belongs to stream "a". A name without a dot is used whole, since find
        // then returns npos.
        const std::string name = oracle.name.substr(0, oracle.name.find('.'));
        // Only the previous name is remembered, so the passes of a stream have to be adjacent in
        // the table, and two neighbouring streams need different names even when their block types
        // differ.
        if (!block || name != stream)
        {
            if (block)
                harness.destroy(*block);
            block = &harness.create(oracle.type, "stream");
            // Every moving window of the tables holds 5 samples.
            if (oracle.type == "FilterMean" || oracle.type == "FilterMedian")
                block->set("WindowSize", "5");
            stream = name;
            time = 0.0;
        }
        // The first pass of a stream is stamped 1, and an output is expected to carry the stamp of
        // the pass that fed it.
        time += 1.0;
        // An input left unset in the table is not fed at all, which is different from feeding it
        // an empty matrix.
        for (std::size_t i = 0; i < file.inputs.size(); ++i)
            if (oracle.inputs[i])
                block->feed(file.inputs[i], *oracle.inputs[i], time);
        harness.pass();
        for (std::size_t i = 0; i < file.outputs.size(); ++i)
        {
            const PassOutput& output = block->output(file.outputs[i]);
            if (oracle.outputs[i])
                EXPECT_TRUE(isOutput(output, *oracle.outputs[i], time, file.match))
                    << "output " << file.outputs[i];
            else
                EXPECT_TRUE(isNoOutput(output)) << "output " << file.outputs[i];
        }
    }
    // The loop destroys a block only when the next stream begins, so the last one is left for
    // here. The pointer is still null if the table held no cases.
    if (block)
        harness.destroy(*block);
}

// Looser than numeric() by four orders of magnitude, for the statistics and regression tables.
Match tolerant()
{
    Match match;
    match.tolerance = 1e-8;
    return match;
}

TEST(ArrayRunningTest, EveryStreamOfTheTablesMatches)
{
    // The median's ties may pick either zero.
    const StreamFile files[] = {
        {"RunningMean.table", {"input", "reset"}, {"mean"}, exact()},
        {"RunningMedian.table", {"in"}, {"out"}, Match()},
        {"RunningStatistics.table",
         {"in", "reset"},
         {"N", "min", "max", "mean", "sum", "sumsqr", "stddev", "var"},
         tolerant()},
        {"RunningRegression.table", {"x", "y", "Reset"}, {"a", "n"}, tolerant()},
    };
    // One harness serves all four tables. The pin names are case sensitive data: the regression
    // calls its input "Reset", the mean and the statistics call theirs "reset".
    BlockHarness harness(plugin);
    for (const StreamFile& file : files)
        runStreams(harness, file);
}

// One pass: what is fed (nothing for an unset value) and what must come out
// (nothing flushed for an unset value).
struct Step
{
    // An unset optional and an empty matrix are different things here: the first means that
    // nothing is fed or flushed, the second is a real value with no elements, which a block may
    // react to.
    std::optional<CvxMatrixXd> input;
    std::optional<CvxMatrixXd> reset;
    std::optional<CvxMatrixXd> expected;
};

struct WindowCase
{
    const char* name;
    const char* type;
    const char* window; // nullptr keeps the default
    std::vector<Step> steps;
};

// Feeds the steps pass by pass, each stamped with its position.
void runWindowCase(BlockHarness& harness, const WindowCase& c)
{
    SCOPED_TRACE(std::string(c.type) + " " + c.name);
    // The two window blocks name their pins differently, so the type selects them: "input" and
    // "mean" for FilterMean, "in" and "out" for the median.
    const bool mean = std::string(c.type) == "FilterMean";
    const std::string input = mean ? "input" : "in";
    const std::string output = mean ? "mean" : "out";
    TestedBlock& block = harness.create(c.type);
    // Set before the first sample, because setting the size restarts the window.
    if (c.window)
        block.set("WindowSize", c.window);
    double time = 0.0;
    for (const Step& step : c.steps)
    {
        time += 1.0;
        SCOPED_TRACE("pass " + std::to_string(int(time)));
        if (step.input)
            block.feed(input, *step.input, time);
        // The stamp 0.5 lies before that of any sample, so an output that took its stamp from the
        // reset value would fail the comparison with time.
        if (step.reset)
            block.feed("reset", *step.reset, 0.5);
        harness.pass();
        if (step.expected)
            EXPECT_TRUE(isOutput(block.output(output), *step.expected, time, exact()));
        else
            EXPECT_TRUE(isNoOutput(block.output(output)));
    }
    harness.destroy(block);
}

TEST(ArrayRunningTest, MovingMeanAveragesTheSamplesSinceTheWindowStarted)
{
    const CvxMatrixXd empty(0, 0);
    // With a window of 3 the fourth mean is (2 + 3 + 4) / 3 = 3; a window not yet full divides by
    // the samples it holds. A change of shape empties it, even from 1 by 2 to 2 by 1, where the
    // running statistics carry on. The first element of a reset value decides, and -2 and NaN
    // count as well as 1. A pending reset survives passes with no sample or an empty one. NaN
    // leaves with its sample: NaN, 1, 2 in a window of 2 ends at 1.5, which a plain running sum
    // could not recover.
    const WindowCase cases[] = {
        {"window of 3",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)},
          {one(2), {}, one(1.5)},
          {one(3), {}, one(2)},
          {one(4), {}, one(3)}}},
        {"default window of 40",
         "FilterMean",
         nullptr,
         {{one(1), {}, one(1)}, {one(2), {}, one(1.5)}, {one(6), {}, one(3)}}},
        {"another shape empties the window",
         "FilterMean",
         "3",
         {{matrix(1, 2, {1, 2}), {}, matrix(1, 2, {1, 2})},
          {matrix(1, 3, {1, 2, 3}), {}, matrix(1, 3, {1, 2, 3})},
          {matrix(1, 3, {3, 4, 5}), {}, matrix(1, 3, {2, 3, 4})}}},
        {"the same count in another shape",
         "FilterMean",
         "3",
         {{matrix(1, 2, {1, 2}), {}, matrix(1, 2, {1, 2})},
          {matrix(2, 1, {3, 4}), {}, matrix(2, 1, {3, 4})}}},
        {"a reset value starting with 0 does nothing",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)}, {one(3), matrix(1, 2, {0, 1}), one(2)}}},
        {"an empty reset value does nothing",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)}, {one(3), empty, one(2)}}},
        {"a reset value empties the window",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)}, {one(3), one(1), one(3)}, {one(5), {}, one(4)}}},
        {"NaN is a reset value",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)}, {one(3), one(NAN), one(3)}}},
        {"a reset waits for the next sample",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)}, {{}, one(-2), {}}, {one(3), {}, one(3)}}},
        {"an empty sample keeps a pending reset",
         "FilterMean",
         "3",
         {{one(1), {}, one(1)},
          {CvxMatrixXd(0, 1), one(1), {}},
          {CvxMatrixXd(1, 0), {}, {}},
          {one(3), {}, one(3)}}},
        {"NaN stays in the window",
         "FilterMean",
         "2",
         {{one(NAN), {}, one(NAN)}, {one(1), {}, one(NAN)}, {one(2), {}, one(1.5)}}},
        // The feeder overwrites its value in place: the window holds copies.
        {"the window holds copies",
         "FilterMean",
         "2",
         {{matrix(1, 2, {1, 10}), {}, matrix(1, 2, {1, 10})},
          {matrix(1, 2, {3, 30}), {}, matrix(1, 2, {2, 20})}}},
    };
    BlockHarness harness(plugin);
    for (const WindowCase& c : cases)
        runWindowCase(harness, c);
}

TEST(ArrayRunningTest, MovingMedianTakesTheMiddleOfTheWindow)
{
    // An even count takes the mean of the two middle values: 5, 1, 3, 2 sorts to 1, 2, 3, 5 and
    // gives 2.5. With NaN sorted last, 1 and NaN average to NaN, yet NaN, 1 and 2 have 2 in the
    // middle. In the second element of the five-sample case 1, 3, 7, NaN gives (3 + 7) / 2 = 5. An
    // empty sample is passed on with its shape and empties the window, so the 5 after it stands
    // alone; FilterMean flushes nothing for such a sample.
    const WindowCase cases[] = {
        {"window of 4",
         "FilterMedian",
         "4",
         {{one(5), {}, one(5)},
          {one(1), {}, one(3)},
          {one(3), {}, one(3)},
          {one(2), {}, one(2.5)}}},
        {"window of 3",
         "FilterMedian",
         "3",
         {{one(5), {}, one(5)}, {one(1), {}, one(3)}, {one(3), {}, one(3)}, {one(2), {}, one(2)}}},
        // NaN sorts after every number.
        {"NaN last",
         "FilterMedian",
         "3",
         {{one(NAN), {}, one(NAN)}, {one(1), {}, one(NAN)}, {one(2), {}, one(2)}}},
        {"NaN among numbers",
         "FilterMedian",
         "5",
         {{matrix(1, 2, {4, NAN}), {}, matrix(1, 2, {4, NAN})},
          {matrix(1, 2, {NAN, 1}), {}, matrix(1, 2, {NAN, NAN})},
          {matrix(1, 2, {2, 7}), {}, matrix(1, 2, {4, 7})},
          {matrix(1, 2, {1, 3}), {}, matrix(1, 2, {3, 5})}}},
        {"element by element",
         "FilterMedian",
         "3",
         {{matrix(2, 2, {1, 9, -1, 0}), {}, matrix(2, 2, {1, 9, -1, 0})},
          {matrix(2, 2, {3, 7, -3, 0}), {}, matrix(2, 2, {2, 8, -2, 0})},
          {matrix(2, 2, {2, 8, -5, 1}), {}, matrix(2, 2, {2, 8, -3, 0})}}},
        {"an empty sample is output empty",
         "FilterMedian",
         "3",
         {{one(1), {}, one(1)}, {CvxMatrixXd(0, 3), {}, CvxMatrixXd(0, 3)}, {one(5), {}, one(5)}}},
        {"the window holds copies",
         "FilterMedian",
         "3",
         {{one(1), {}, one(1)}, {one(3), {}, one(2)}, {one(5), {}, one(3)}}},
    };
    BlockHarness harness(plugin);
    for (const WindowCase& c : cases)
        runWindowCase(harness, c);
}

TEST(ArrayRunningTest, WindowSizeIsRangeCheckedAndEverySettingRestartsTheWindow)
{
    struct Case
    {
        const char* type;
        const char* input;
        const char* output;
        // The two cases probe opposite ends of the range: 0 is just below the smallest size of the
        // mean, 1001 just above the largest of the median.
        const char* refused;
        const char* message;
        const char* largest;
    };
    const Case cases[] = {
        {"FilterMean", "input", "mean", "0", "0 does not fit in [1;20000], (step : 1)", "20000"},
        {"FilterMedian", "in", "out", "1001", "1001 does not fit in [1;1000], (step : 1)", "1000"},
    };
    BlockHarness harness(plugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        TestedBlock& block = harness.create(c.type);
        EXPECT_EQ("40", block.get("WindowSize"));
        block.feed(c.input, one(1), 1.0);
        harness.pass();
        // A refused value changes nothing and requests no reset.
        expectFailure([&] { block.set("WindowSize", c.refused); }, "Out of range", c.message);
        EXPECT_EQ("40", block.get("WindowSize"));
        block.feed(c.input, one(3), 2.0);
        harness.pass();
        // Both the mean and the median of 1 and 3 are 2. Had the refused value restarted the
        // window, the output would be 3.
        EXPECT_TRUE(isOutput(block.output(c.output), one(2), 2.0));
        // The same value again restarts the window.
        block.set("WindowSize", "40");
        block.feed(c.input, one(5), 3.0);
        harness.pass();
        // A window that still held 1 and 3 would give 3 here for either block.
        EXPECT_TRUE(isOutput(block.output(c.output), one(5), 3.0));
        // The command has the same effect as setting the size: 7 comes out, not (5 + 7) / 2 = 6.
        block.command("Reset");
        block.feed(c.input, one(7), 4.0);
        harness.pass();
        EXPECT_TRUE(isOutput(block.output(c.output), one(7), 4.0));
        block.set("WindowSize", c.largest);
        EXPECT_EQ(c.largest, block.get("WindowSize"));
        harness.destroy(block);
    }
}

// Position links these names to the arrays first and second in the next test, so the order has to
// be the same in all three.
const char* const statisticNames[] = {"N", "min", "max", "mean", "sum", "sumsqr", "stddev", "var"};

TEST(ArrayRunningTest, RunningStatisticsOfEveryElementSinceTheLastReset)
{
    BlockHarness harness(plugin);
    TestedBlock& block = harness.create("FilterStatistics");
    block.feed("in", matrix(1, 2, {1, 2}), 1.0);
    harness.pass();
    const CvxMatrixXd first[] = {matrix(1, 2, {1, 1}), matrix(1, 2, {1, 2}), matrix(1, 2, {1, 2}),
                                 matrix(1, 2, {1, 2}), matrix(1, 2, {1, 2}), matrix(1, 2, {1, 4}),
                                 matrix(1, 2, {0, 0}), matrix(1, 2, {0, 0})};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(isOutput(block.output(statisticNames[i]), first[i], 1.0)) << statisticNames[i];
    block.feed("in", matrix(1, 2, {3, 4}), 2.0);
    harness.pass();
    // The second element saw 2 and 4: sum 6, mean 3, sumsqr 4 + 16 = 20 and var 20 / 2 - 3 * 3 =
    // 1. This is the variance over N samples, not over N - 1.
    const CvxMatrixXd second[] = {
        matrix(1, 2, {2, 2}), matrix(1, 2, {1, 2}),   matrix(1, 2, {3, 4}), matrix(1, 2, {2, 3}),
        matrix(1, 2, {4, 6}), matrix(1, 2, {10, 20}), matrix(1, 2, {1, 1}), matrix(1, 2, {1, 1})};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(isOutput(block.output(statisticNames[i]), second[i], 2.0)) << statisticNames[i];

    // The same count in another shape keeps the accumulators, paired in row order.
    block.feed("in", matrix(2, 1, {5, 6}), 3.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("N"), matrix(2, 1, {3, 3}), 3.0));
    // The elements go on from 1, 3 to 5 and from 2, 4 to 6, so the means are 9 / 3 = 3 and 12 / 3
    // = 4 although a row has become a column.
    EXPECT_TRUE(isOutput(block.output("mean"), matrix(2, 1, {3, 4}), 3.0));

    // Another count starts afresh.
    block.feed("in", matrix(1, 3, {1, 2, 3}), 4.0);
    harness.pass();
    EXPECT_TRUE(isOutput(block.output("N"), matrix(1, 3, {1, 1, 1}), 4.0));
    EXPECT_TRUE(isOutput(block.output("sum"), matrix(1, 3, {1, 2, 3}), 4.0));
}

TEST(ArrayRunningTest, RunningStatisticsResets)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps; // "N" after each pass
    };
    // The sample that comes with a nonzero reset value is counted after the clearing, hence N is 1
    // and not 2. With 0 or an empty value N reaches 2. A reset value on its own stays pending, and
    // the next sample starts the count at 1.
    const Case cases[] = {
        {"reset value", {{one(1), {}, one(1)}, {one(2), one(1), one(1)}, {one(2), {}, one(2)}}},
        {"reset value 0", {{one(1), {}, one(1)}, {one(2), one(0), one(2)}}},
        {"empty reset value", {{one(1), {}, one(1)}, {one(2), CvxMatrixXd(0, 0), one(2)}}},
        {"reset value alone waits", {{one(1), {}, one(1)}, {{}, one(3), {}}, {one(2), {}, one(1)}}},
        // An empty input empties the accumulators and outputs nothing.
        {"empty input", {{one(1), {}, one(1)}, {CvxMatrixXd(0, 0), {}, {}}, {one(2), {}, one(1)}}},
    };
    BlockHarness harness(plugin);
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
            // The outputs flush together or not at all, so all the names are checked on each pass,
            // while the value is compared for N alone.
            for (const char* name : statisticNames)
            {
                if (step.expected)
                    EXPECT_TRUE(block.output(name).has_value()) << name;
                else
                    EXPECT_TRUE(isNoOutput(block.output(name))) << name;
            }
            if (step.expected)
                EXPECT_TRUE(isOutput(block.output("N"), *step.expected, time));
        }
        harness.destroy(block);
    }

    TestedBlock& block = harness.create("FilterStatistics");
    block.feed("in", one(4), 1.0);
    harness.pass();
    block.command("reset");
    block.feed("in", one(6), 2.0);
    harness.pass();
    // The sample 4 is gone after the command; with it the mean would be 5.
    EXPECT_TRUE(isOutput(block.output("mean"), one(6), 2.0));
}

TEST(ArrayRunningTest, RunningVarianceKeepsTheSpreadOfDataFarFromZero)
{
    struct Case
    {
        const char* name;
        std::vector<double> values;
        double variance;
    };
    // The three offset values deviate from their mean by -1, 0 and 1, so the variance is 2 / 3.
    // Their squares are near 1e16, where neighbouring doubles are 2 apart, too coarse for a
    // difference of large sums to keep that fraction. The constant values must show no spread,
    // however their sum is rounded.
    const Case cases[] = {
        {"offset", {1e8 + 1, 1e8 + 2, 1e8 + 3}, 2.0 / 3.0},
        {"constant", std::vector<double>(10, 0.1), 0.0},
        {"large constant", std::vector<double>(7, 1e8 + 0.3), 0.0},
    };
    BlockHarness harness(plugin);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestedBlock& block = harness.create("FilterStatistics");
        for (double value : c.values)
        {
            block.feed("in", one(value), 1.0);
            harness.pass();
            // Ends the test if nothing was flushed, since the next line dereferences the output.
            ASSERT_TRUE(block.output("var"));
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
    // Incremented in processData on a running flow and polled by the test thread in the last test,
    // hence atomic.
    std::atomic<int> received{0};
};

TEST(ArrayRunningTest, RunningStatisticsFillOnlyAttachedOutputs)
{
    // Declared before the harness, so it is still alive when the harness is destroyed.
    Sink sink("sink");
    BlockHarness harness(plugin);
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
        // An output without a target is not filled: it still has size 0 after two passes.
        if (std::string(name) != "mean")
            EXPECT_EQ(0, block.heldValue(name).size()) << name;
    }

    // Attached later, an output shows everything since the last reset.
    harness.getFlow().injectFilter(sink);
    // Linking the sum on the third pass gives 6 and not 3, so samples are accumulated for outputs
    // that nobody reads as well. N stays empty because it has still not been linked.
    block.filter().getOutputPin("sum").addTarget(sink.in);
    block.feed("in", one(3.0), 3.0);
    harness.pass();
    EXPECT_TRUE(matricesMatch(one(6.0), block.heldValue("sum")));
    EXPECT_EQ(0, block.heldValue("N").size());
    harness.getFlow().extractFilter(sink);
}

struct RegressionStep
{
    std::optional<CvxMatrixXd> x;
    std::optional<CvxMatrixXd> y;
    std::optional<CvxMatrixXd> reset;
    // Decides for both results: when it is set, the loop dereferences intercept too, so a step has
    // to give both or neither.
    std::optional<CvxMatrixXd> slope; // nothing: no output
    std::optional<CvxMatrixXd> intercept;
};

struct RegressionCase
{
    const char* name;
    // An attached Reset input makes a pair wait until a Reset value is there, so the cases that
    // feed none unlink it.
    bool resetAttached;
    std::vector<RegressionStep> steps;
};

TEST(ArrayRunningTest, RunningRegressionFitsTheLineThroughThePairsSinceTheLastReset)
{
    // A Reset value of 0 lets the waiting pair through and keeps the pairs already accumulated.
    const CvxMatrixXd zero = one(0);
    // One pair, or several with the same x, fix no slope; the block then gives slope 0 and the
    // mean of y, so 1, 2 and 6 at x = 2 end at 3. Two pairs such as (0,1) and (1,3) already give
    // slope 2 and intercept 1. A mismatched pair flushes nothing and wipes the history, which is
    // why (2,5) after it stands alone. A Reset value that came with such a pair is kept, and the
    // next matching pair does not have to wait.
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
    BlockHarness harness(plugin);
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
            // The extra 0.5 sets y apart from x and Reset, which are stamped with whole numbers.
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
                // The pass number cannot predict the stamp, because a pair held on pass 1 is
                // flushed on pass 2 with the stamp 1.5. The fraction is the same on either pass
                // and identifies y.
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

TEST(ArrayRunningTest, RunningRegressionResetCommandAndDataFarFromZero)
{
    BlockHarness harness(plugin);
    TestedBlock& block = harness.create("FilterLinearRegression2d");
    block.unlink("Reset");
    // x = 1e9 + k, y = 2k + 1: raw sums of x^2 and xy cancel here.
    for (int k = 0; k < 5; ++k)
    {
        block.feed("x", one(1e9 + k), k);
        block.feed("y", one(2 * k + 1), k);
        harness.pass();
    }
    // The five x values deviate by -2 to 2, a squared spread of 10, against squares near 1e18
    // where doubles are 128 apart. At k = 0 the line passes through (1e9, 1), so the intercept is
    // 1 - 2 * 1e9.
    EXPECT_TRUE(isOutput(block.output("a"), one(2), 4, numeric()));
    EXPECT_TRUE(isOutput(block.output("n"), one(1 - 2e9), 4, numeric()));

    // The command is spelled in lower case although the input pin is "Reset". Afterwards (5,8) is
    // the only pair, so the slope is 0 and the intercept 8.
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
        // Raised before it is used, so the first value and stamp are 1, and the stamps grow from
        // pass to pass.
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
    void processData() override {}

    Weft::Core::OutputPin<CvxMatrixXd> out;
};

TEST(ArrayRunningTest, ResetInputFromAnIdleRunningFlowNeverStallsTheBlock)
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
        // Made anew for each block type, so Sink counts from 0, and declared before the harness so
        // that they outlive it.
        Counter counter("counter");
        Silent silent("silent");
        Sink sink("sink");
        BlockHarness harness(plugin);
        Weft::Core::FlowManager& flows = harness.getFlowManager();
        Weft::Core::FilterManager& work = flows.createFilterManager("work");
        Weft::Core::FilterManager& idle = flows.createFilterManager("idle");
        work.setMinPeriod(1);
        idle.setMinPeriod(1);
        work.injectFilter(counter);
        work.injectFilter(sink);
        idle.injectFilter(silent);
        // The version is asked for exactly and has to agree with the one at the end of the plug-in
        // name above.
        Weft::Core::Filter& block = work.createFilter("block", c.type, "ArrayStatsInternal",
                                                      "1.2.4", Weft::Core::FactoryResolver::Exact);
        counter.out.addTarget(block.getInputPin(c.input));
        silent.out.addTarget(block.getInputPin("reset"));
        block.getOutputPin(c.output).addTarget(sink.in);
        // The flow behind the reset input is started first, so the block is linked to a flow that
        // runs but delivers nothing, not to one that is still stopped.
        idle.start();
        work.start();
        // Generous for a loaded machine; a stalled block never gets there.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Ends as soon as 20 outputs have arrived, so the deadline costs time only when the block
        // stalls.
        while (sink.received < 20 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Both flows stop before the filters are extracted; until then their threads may still be
        // inside processData.
        work.stop();
        idle.stop();
        EXPECT_GE(sink.received, 20);
        work.extractFilter(counter);
        work.extractFilter(sink);
        idle.extractFilter(silent);
    }
}

} // namespace
