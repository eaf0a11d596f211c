// The logic state blocks over sequences of passes: latches, the mask and the
// constant sources.
#include "BlockTest/BlockHarness.h"
#include "MathInternalTestConstants.h"

#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using BlockTest::matrix;

namespace
{

using namespace MathInternalTest;
// The constant, not the C library's nan().
using MathInternalTest::nan;

// Drives blocks that keep state through several passes and checks each pass on its own. A Scenario
// holds Step entries, and runSteps turns each into an optional write to Data, the feeding of its
// Fed values, one pass and one check. State carries over from step to step, so the order of steps
// is part of each case, while every scenario starts with a new block. The set/reset latch also
// uses runSteps; the mask and the constant sources are driven directly.
struct Fed
{
    const char* pin;
    CvxMatrixXd value;
    double time;
};

// A 1x1 output and its time.
struct Emitted
{
    double value;
    double time;
};

// One pass. An empty input list still runs the pass, which shows what a block emits from its held
// state alone.
struct Step
{
    std::vector<Fed> inputs;
    // Nothing: the pass emits nothing on the checked output.
    std::optional<Emitted> expected;
    // A text written to "Data" before the pass.
    const char* writeData = nullptr;
};

// A named sequence for one new block. The impulse text is written to the Impulse property before
// the first step.
struct Scenario
{
    const char* name;
    const char* impulse;
    std::vector<Step> steps;
};

class LogicStateBlocksTest : public ::testing::Test
{
protected:
    // Runs each step as one pass and checks output after it.
    void runSteps(BlockTest::TestedBlock& block, const char* output, const std::vector<Step>& steps)
    {
        int index = 0;
        for (const Step& step : steps)
        {
            SCOPED_TRACE("step " + std::to_string(index++));
            // Written before the inputs are fed, so the pass starts from the written state and the
            // inputs act on top of it.
            if (step.writeData)
                block.set("Data", step.writeData);
            for (const Fed& fed : step.inputs)
                block.feed(fed.pin, fed.value, fed.time);
            harness.pass();
            if (step.expected)
            {
                EXPECT_TRUE(BlockTest::isOutput(block.output(output),
                                                matrix(1, 1, {step.expected->value}),
                                                step.expected->time));
            }
            else
            {
                // This looks at the latest pass, so an emission from an earlier step does not
                // count.
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(output)));
            }
        }
    }

    BlockTest::BlockHarness harness{"WeftPluginMathInternal-1.2.4"};
};

// Set works when its value is not empty and all its elements are nonzero, so {1, 0} leaves the
// latch false at time 0 and NaN sets it. With Set at 5 and Clear at 6 in one pass the result is
// false at 6. With Impulse at "1" a pass emits when an input changes the state: a second Set at 6
// gives nothing. Writing Data changes the state silently, which the following Clear shows by
// emitting 0 at 8. Without impulse the held state comes out on every pass.
TEST_F(LogicStateBlocksTest, latchSetsOnAllTrueValuesAndClearWins)
{
    const CvxMatrixXd one = matrix(1, 1, {1});
    const std::vector<Scenario> scenarios = {
        {"idle emits false stamped 0", "0", {{{}, Emitted{0, 0}}, {{}, Emitted{0, 0}}}},
        {"set holds", "0", {{{{"Set", one, 5}}, Emitted{1, 5}}, {{}, Emitted{1, 5}}}},
        {"a zero element or an empty value does not set",
         "0",
         {{{{"Set", matrix(1, 2, {1, 0}), 5}}, Emitted{0, 0}},
          {{{"Set", CvxMatrixXd(), 6}}, Emitted{0, 0}}}},
        {"NaN sets", "0", {{{{"Set", matrix(1, 1, {nan}), 7}}, Emitted{1, 7}}}},
        {"set and clear in one pass end cleared at the clear time",
         "0",
         {{{{"Set", one, 5}, {"Clear", one, 6}}, Emitted{0, 6}}}},
        {"clear after set",
         "0",
         {{{{"Set", one, 5}}, Emitted{1, 5}}, {{{"Clear", one, 8}}, Emitted{0, 8}}}},
        {"impulse emits changes only",
         "1",
         {{{{"Set", one, 5}}, Emitted{1, 5}},
          {{{"Set", one, 6}}, std::nullopt},
          {{{"Clear", one, 7}}, Emitted{0, 7}},
          {{}, std::nullopt}}},
        {"impulse: writing Data is not emitted",
         "1",
         {{{}, std::nullopt, "1"}, {{}, std::nullopt}, {{{"Clear", one, 8}}, Emitted{0, 8}}}},
        {"no impulse: a written Data is emitted at the last time", "0", {{{}, Emitted{1, 0}, "1"}}},
    };
    for (const Scenario& scenario : scenarios)
    {
        SCOPED_TRACE(scenario.name);
        BlockTest::TestedBlock& block = harness.create("FilterLatch");
        block.set("Impulse", scenario.impulse);
        runSteps(block, "Value", scenario.steps);
        harness.destroy(block);
    }
}

// Data follows the state after each pass. The Clear value is 2 because any nonzero number counts
// as true, not just 1.
TEST_F(LogicStateBlocksTest, latchShowsItsStateInData)
{
    BlockTest::TestedBlock& block = harness.create("FilterLatch");
    EXPECT_EQ("0", block.get("Data"));
    block.feed("Set", matrix(1, 1, {1}), 5);
    harness.pass();
    EXPECT_EQ("1", block.get("Data"));
    block.feed("Clear", matrix(1, 1, {2}), 6);
    harness.pass();
    EXPECT_EQ("0", block.get("Data"));
}

// Both properties are written first, so Data stays out of the saved flow even when a value was
// written to it.
TEST_F(LogicStateBlocksTest, savedFlowHoldsImpulseButNotData)
{
    BlockTest::TestedBlock& block = harness.create("FilterLatch");
    block.set("Impulse", "1");
    block.set("Data", "1");
    // Declared before the stream, so the stream closes before the temporary file is deleted.
    Poco::TemporaryFile file;
    Weft::Core::FlowManagerWriter(harness.getFlowManager()).write(file.path());
    Poco::FileInputStream stream(file.path());
    std::string text;
    Poco::StreamCopier::copyToString(stream, text);
    EXPECT_NE(std::string::npos, text.find("<Property name=\"Impulse\" value=\"1\""));
    EXPECT_EQ(std::string::npos, text.find("name=\"Data\""));
}

// This latch looks at the first element alone: {0, 5} does not set it and {2, 0} does. The time
// follows Set and not Reset: Set at 6 with Reset at 7 gives false at 6, and a later Reset at 12
// clears the state but keeps time 11. An empty Set moves the time to 11 and leaves the state as it
// was.
TEST_F(LogicStateBlocksTest, latchRSUsesFirstElementsAndTheSetTime)
{
    const CvxMatrixXd one = matrix(1, 1, {1});
    BlockTest::TestedBlock& block = harness.create("FilterLatchRS");
    // Checks "State" by the steps and "State_not" as its complement below.
    runSteps(block, "State",
             {{{}, Emitted{0, 0}},
              {{{"Set", one, 5}}, Emitted{1, 5}},
              {{{"Set", one, 6}, {"Reset", one, 7}}, Emitted{0, 6}},
              {{{"Set", matrix(1, 2, {0, 5}), 9}}, Emitted{0, 9}},
              {{{"Set", matrix(1, 2, {2, 0}), 10}}, Emitted{1, 10}},
              {{{"Set", CvxMatrixXd(), 11}}, Emitted{1, 11}},
              {{}, Emitted{1, 11}},
              {{{"Reset", matrix(1, 1, {nan}), 12}}, Emitted{0, 11}},
              {{{"Set", matrix(1, 1, {-0.0}), 13}}, Emitted{0, 13}}});
    const auto& states = block.outputs("State");
    const auto& complements = block.outputs("State_not");
    // Both pins must have one entry per pass, or the loop would pair a state with the complement
    // of another pass.
    ASSERT_EQ(states.size(), complements.size());
    for (std::size_t i = 0; i < states.size(); ++i)
    {
        ASSERT_TRUE(states[i] && complements[i]);
        EXPECT_EQ(1.0 - states[i]->value(0, 0), complements[i]->value(0, 0));
        EXPECT_EQ(states[i]->time, complements[i]->time);
    }
}

// Both operands are cut to integers and the result is read as unsigned, so -1 & -1 gives
// 4294967295 and not -1. 4294967297 is 2^32 + 1, so its low 32 bits are 1. NaN and 1e19, which is
// beyond the signed 64-bit range, give 0. An empty matrix on either pin means no output.
TEST_F(LogicStateBlocksTest, maskAndsTheLow32BitsOfFirstElements)
{
    struct MaskCase
    {
        CvxMatrixXd in;
        CvxMatrixXd mask;
        std::optional<double> expected;
    };
    const std::vector<MaskCase> cases = {
        {matrix(1, 1, {5}), matrix(1, 1, {3}), 1},
        {matrix(1, 1, {-1}), matrix(1, 1, {255}), 255},
        {matrix(1, 1, {-1}), matrix(1, 1, {-1}), 4294967295.0},
        {matrix(1, 1, {4294967297.0}), matrix(1, 1, {1}), 1},
        {matrix(1, 1, {2.9}), matrix(1, 1, {7}), 2},
        {matrix(1, 2, {6, 100}), matrix(1, 1, {3}), 2},
        {matrix(1, 1, {nan}), matrix(1, 1, {1}), 0},
        {matrix(1, 1, {-9223372036854775808.0}), matrix(1, 1, {-1}), 0},
        {matrix(1, 1, {1e19}), matrix(1, 1, {-1}), 0},
        {CvxMatrixXd(), matrix(1, 1, {1}), std::nullopt},
        {matrix(1, 1, {1}), CvxMatrixXd(0, 2), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i));
        BlockTest::TestedBlock& block = harness.create("FilterMask");
        // The mask gets time 2 and the input time 3, so the expected 3 shows that the output takes
        // its time from "in".
        block.feed("mask", cases[i].mask, 2);
        block.feed("in", cases[i].in, 3);
        harness.pass();
        if (cases[i].expected)
        {
            EXPECT_TRUE(
                BlockTest::isOutput(block.output("out"), matrix(1, 1, {*cases[i].expected}), 3));
        }
        else
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
        }
        harness.destroy(block);
    }
}

// The mask fed in the first pass is held until "in" arrives in the second: 6 & 3 is 2, stamped 7.
TEST_F(LogicStateBlocksTest, maskWaitsForAnInputValue)
{
    BlockTest::TestedBlock& block = harness.create("FilterMask");
    block.feed("mask", matrix(1, 1, {6}), 2);
    harness.pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
    block.feed("in", matrix(1, 1, {3}), 7);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), matrix(1, 1, {2}), 7));
}

// These blocks have no inputs, so their times come from a clock. Each pass must emit again, and
// each time must be strictly later than the one before.
TEST_F(LogicStateBlocksTest, constantsEmitOnEveryPassWithIncreasingTimes)
{
    // make_tuple turns the string literals into plain pointers. Both tuples then have the same
    // type, which the braced list needs, though the names differ in length.
    for (const auto& [type, pin, value] :
         {std::make_tuple("FilterTrue", "True", 1.0), std::make_tuple("FilterFalse", "False", 0.0)})
    {
        SCOPED_TRACE(type);
        BlockTest::TestedBlock& block = harness.create(type);
        for (int i = 0; i < 3; ++i)
        {
            // Lets the clock move on between passes.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            harness.pass();
        }
        const auto& outputs = block.outputs(pin);
        ASSERT_EQ(3u, outputs.size());
        for (std::size_t i = 0; i < outputs.size(); ++i)
        {
            // Stops before an empty entry is dereferenced below.
            ASSERT_TRUE(outputs[i]);
            EXPECT_TRUE(BlockTest::matricesMatch(matrix(1, 1, {value}), outputs[i]->value));
            if (i > 0)
            {
                EXPECT_LT(outputs[i - 1]->time, outputs[i]->time);
            }
        }
        harness.destroy(block);
    }
}

} // namespace
