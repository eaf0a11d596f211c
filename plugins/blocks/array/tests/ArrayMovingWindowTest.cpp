// The moving windows of the internal statistics plug-in, FilterMean and
// FilterMedian, pass by pass: their windows, resets, window sizes and shape
// changes; and every stateful block against the reference streams.
#include "ArrayTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace BlockTest;
using namespace ArrayTest;

const char* const plugin = "WeftPluginArrayStatsInternal-1.2.4";

// A reference table of streams: its cases are passes named
// "<stream>.<pass>", run in order on one block per stream.
struct StreamFile
{
    // The port names stand in the order of the table's columns: entry i of inputs or outputs
    // belongs to value i of each case.
    const char* file;
    std::vector<std::string> inputs;
    std::vector<std::string> outputs;
    Match match;
};

// Block, stream name and time live outside the loop because one case is a single pass and the next
// one usually continues on the same block, with the state it has built up.
void runStreams(BlockHarness& harness, const StreamFile& file)
{
    TestedBlock* block = nullptr;
    std::string stream;
    double time = 0.0;
    // The directory is a string literal macro that the compiler joins with "/", so it has to be
    // defined by the build.
    for (const OracleCase& oracle : readOracleTable(std::string(ARRAY_ORACLE_DIR "/") + file.file))
    {
        SCOPED_TRACE(oracle.where + " " + oracle.type + " " + oracle.name);
        // The loops below index the case by the port lists, so a table with another number of
        // columns must stop here.
        ASSERT_EQ(file.inputs.size(), oracle.inputs.size());
        ASSERT_EQ(file.outputs.size(), oracle.outputs.size());
        // A case "ramp.3" belongs to the stream "ramp". Without a dot, find returns npos and
        // substr keeps the whole name.
        const std::string name = oracle.name.substr(0, oracle.name.find('.'));
        // Only a change of name starts a new stream. The passes of a stream must therefore stand
        // together in the table, and neighbouring streams need different names even if their types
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
            // Each stream counts its passes from 1 again, as the increment comes before the first
            // feed.
            time = 0.0;
        }
        time += 1.0;
        // An unset input is not fed at all, which is how a table describes a pass where, for
        // example, only the reset or only the sample arrives.
        for (std::size_t i = 0; i < file.inputs.size(); ++i)
            if (oracle.inputs[i])
                block->feed(file.inputs[i], *oracle.inputs[i], time);
        harness.pass();
        for (std::size_t i = 0; i < file.outputs.size(); ++i)
        {
            const PassOutput& output = block->output(file.outputs[i]);
            // An unset expectation is a check too: the block must stay silent on that port in this
            // pass.
            if (oracle.outputs[i])
                EXPECT_TRUE(isOutput(output, *oracle.outputs[i], time, file.match))
                    << "output " << file.outputs[i];
            else
                EXPECT_TRUE(isNoOutput(output)) << "output " << file.outputs[i];
        }
    }
    // The last stream has no successor that would remove its block. With an empty table there is
    // no block at all.
    if (block)
        harness.destroy(*block);
}

// Used for the statistics and regression streams, whose results are not expected to agree to the
// last bit.
Match tolerant()
{
    Match match;
    match.tolerance = 1e-8;
    return match;
}

TEST(ArrayMovingWindowTest, EveryStreamOfTheTablesMatches)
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
    // One harness serves all files, since runStreams removes the block of each stream before it
    // goes on.
    BlockHarness harness(plugin);
    for (const StreamFile& file : files)
        runStreams(harness, file);
}

// One pass: what is fed (nothing for an unset value) and what must come out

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
    // Any type other than FilterMean gets the median's ports. The median cases here leave the
    // reset unset, so the "reset" port is fed for the mean alone.
    const bool mean = std::string(c.type) == "FilterMean";
    const std::string input = mean ? "input" : "in";
    const std::string output = mean ? "mean" : "out";
    TestedBlock& block = harness.create(c.type);
    if (c.window)
        block.set("WindowSize", c.window);
    double time = 0.0;
    for (const Step& step : c.steps)
    {
        time += 1.0;
        SCOPED_TRACE("pass " + std::to_string(int(time)));
        if (step.input)
            block.feed(input, *step.input, time);
        // The reset carries 0.5, earlier than any pass, so an output stamped with the time of the
        // pass must have taken it from the sample.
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

TEST(ArrayMovingWindowTest, MovingMeanAveragesTheSamplesSinceTheWindowStarted)
{
    const CvxMatrixXd empty(0, 0);
    // With a window of 3, the sample 4 pushes out the 1: (2 + 3 + 4) / 3 = 3. A reset empties the
    // window before the sample of its own pass goes in: 1, then 3 with a reset gives 3, then 5
    // gives (3 + 5) / 2 = 4. The first element of the reset value decides, and NaN counts as other
    // than 0. In "NaN stays in the window" the mean recovers to (1 + 2) / 2 = 1.5; a running sum
    // that subtracted the leaving NaN would stay NaN.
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

TEST(ArrayMovingWindowTest, MovingMedianTakesTheMiddleOfTheWindow)
{
    // An even count averages the middle two: 5, 1, 3, 2 sorts to 1, 2, 3, 5 and gives 2.5. In "NaN
    // among numbers" the last pass holds 4, NaN, 2, 1 in the first element, sorted 1, 2, 4, NaN,
    // so the result is 3. An empty sample acts as a change of shape: it is output and clears the
    // window, so the 5 after it comes out as 5 and not as the 3 that a kept 1 would give.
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

TEST(ArrayMovingWindowTest, WindowSizeIsRangeCheckedAndEverySettingRestartsTheWindow)
{
    struct Case
    {
        const char* type;
        const char* input;
        const char* output;
        const char* refused;
        const char* message;
        const char* largest;
    };
    // The two refused values test opposite ends: 0 lies just below the smallest size of the mean,
    // and 1001 just above the largest of the median.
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
        // The window still holds the 1: for 1 and 3, both mean and median are 2. A restart would
        // have given 3.
        EXPECT_TRUE(isOutput(block.output(c.output), one(2), 2.0));
        // The same value again restarts the window.
        block.set("WindowSize", "40");
        block.feed(c.input, one(5), 3.0);
        harness.pass();
        // For 1, 3 and 5, mean and median would both be 3, so the 5 shows that the older samples
        // are gone.
        EXPECT_TRUE(isOutput(block.output(c.output), one(5), 3.0));
        // The command has the same effect as setting the size: 7 comes out, not the 6 that 5 and 7
        // would give.
        block.command("Reset");
        block.feed(c.input, one(7), 4.0);
        harness.pass();
        EXPECT_TRUE(isOutput(block.output(c.output), one(7), 4.0));
        // The upper limit itself is still accepted.
        block.set("WindowSize", c.largest);
        EXPECT_EQ(c.largest, block.get("WindowSize"));
        harness.destroy(block);
    }
}

} // namespace
