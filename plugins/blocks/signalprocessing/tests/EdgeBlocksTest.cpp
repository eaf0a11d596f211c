// The edge detectors, the period counter and the frequency counter pass by
// pass, with their time stamps.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include "Weft/Blocks/SignalProcessing/EdgeDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace SignalProcessingTest;
// The constant, not the C library's nan().
using SignalProcessingTest::nan;

using BlockTest::Case;
using BlockTest::Empty;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;

const char* const Embeddable = "WeftPluginSignalProcessingEmbeddable-1.3.3";

// One pass per value, each "edge" stamped with the engine clock.
std::vector<Pass> edges(const std::vector<double>& values, const std::vector<double>& outputs)
{
    std::vector<Pass> passes;
    for (std::size_t i = 0; i < values.size(); ++i)
        passes.push_back(
            {{{"input", m({values[i]}), 100.0 + i}}, {{"edge", m({outputs[i]}), Now}}});
    return passes;
}

std::vector<Case> edgeCases(const std::string& type)
{
    std::vector<Pass> resetDisarms = edges({0, 2}, {0, 0});
    resetDisarms[1].commands = {"reset"};
    std::vector<Pass> modeDisarms = edges({0, 2}, {0, 0});
    modeDisarms[1].settings = {{"mode", "0"}};
    return {
        {"rising", type, {}, edges({2, 0, 2, 2, 0, 2}, {0, 0, 1, 0, 0, 1})},
        {"bothImpulse", type, {{"mode", "2"}}, edges({0, 2, 0, 2}, {0, 1, 1, 1})},
        {"bothToggle", type, {{"mode", "2"}, {"impulse", "0"}}, edges({0, 2, 0, 2}, {0, 1, 0, 1})},
        {"falling", type, {{"mode", "1"}}, edges({2, 1, 0.5}, {0, 0, 1})},
        {"equalIsAbove", type, {{"mode", "2"}}, edges({0, 1, 0.5, 1}, {0, 1, 1, 1})},
        {"nanLeavesTheFlags", type, {}, edges({0, nan, 2}, {0, 0, 1})},
        {"resetDisarms", type, {}, resetDisarms},
        {"modeDisarms", type, {{"mode", "2"}}, modeDisarms},
    };
}

TEST(EdgeBlocksTest, bothDetectorsFollowTheEdgeRule)
{
    {
        BlockTest::BlockHarness harness(Internal);
        BlockTest::runCases(harness, edgeCases("FilterEdge"));
    }
    BlockTest::BlockHarness harness(Embeddable);
    BlockTest::runCases(harness, edgeCases("BlockEdge"));
}

TEST(EdgeBlocksTest, detectorsDifferInPrecisionSettingsAndShapes)
{
    std::vector<Pass> thresholdKeepsFlags = edges({0, 2}, {0, 1});
    thresholdKeepsFlags[1].settings = {{"threshold", "0.5"}};
    std::vector<Pass> thresholdDisarms = edges({0, 2}, {0, 0});
    thresholdDisarms[1].settings = {{"threshold", "0.5"}};
    std::vector<Pass> impulseDisarms = edges({0, 2}, {0, 0});
    impulseDisarms[1].settings = {{"impulse", "0"}};
    {
        BlockTest::BlockHarness harness(Internal);
        BlockTest::runCases(
            harness, {{"doublePrecision", "FilterEdge", {}, edges({0, 0.99999999, 1}, {0, 0, 1})},
                      {"thresholdKeepsFlags", "FilterEdge", {}, thresholdKeepsFlags},
                      {"shapes",
                       "FilterEdge",
                       {},
                       {{{{"input", Empty, 1}}, {none("edge")}},
                        {{{"input", m({0, 5}), 2}}, {{"edge", m({0}), Now}}},
                        {{{"input", matrix(2, 1, {2, -5}), 3}}, {{"edge", m({1}), Now}}}}}});
    }
    BlockTest::BlockHarness harness(Embeddable);
    BlockTest::runCases(harness,
                        {{"singlePrecision", "BlockEdge", {}, edges({0, 0.99999999}, {0, 1})},
                         {"thresholdDisarms", "BlockEdge", {}, thresholdDisarms},
                         {"impulseDisarms", "BlockEdge", {}, impulseDisarms},
                         {"shapes",
                          "BlockEdge",
                          {},
                          {{{{"input", m({0}), 1}}, {{"edge", m({0}), Now}}},
                           {{{"input", m({2, 2}), 2}}, {none("edge")}},
                           {{{"input", Empty, 3}}, {none("edge")}},
                           {{{"input", m({2}), 4}}, {{"edge", m({1}), Now}}}}}});
    // "mode" is stored by key; a key not offered is refused.
    BlockTest::TestedBlock& block = harness.create("BlockEdge", "unknownKey");
    BlockTest::expectFailure([&] { block.set("mode", "3"); }, "Out of range", "");
    EXPECT_EQ("0", block.get("mode"));
}

TEST(EdgeBlocksTest, plainDetectorStepsInSinglePrecision)
{
    EdgeDetectorState state;
    edgeDetectorInit(&state, kBothEdges, 0.5f, 0);
    std::uint8_t output = 9;
    std::uint8_t valid = 0;
    std::vector<int> outputs;
    for (float x : {0.0f, 1.0f, 0.0f, 0.0f, 1.0f})
    {
        EXPECT_EQ(0, edgeDetectorStep(&state, x, &output, &valid));
        EXPECT_EQ(1, valid);
        outputs.push_back(output);
    }
    EXPECT_EQ((std::vector<int>{0, 1, 0, 0, 1}), outputs);
    edgeDetectorInit(&state, kRisingEdge, 0.5f, 1);
    EXPECT_EQ(0, state.armedRising);
    EXPECT_EQ(0, state.output);
}

Pass count(double x, double time, std::optional<double> periods, double counting)
{
    Pass pass{{{"in", m({x}), time}}, {{"Is Counting", m({counting}), time}}};
    pass.expects.push_back(periods ? BlockTest::Expect{"Nb Period", m({*periods}), time}
                                   : none("Nb Period"));
    return pass;
}

TEST(EdgeBlocksTest, periodCounterCountsUpwardCrossings)
{
    const std::optional<double> no;
    std::vector<Pass> twoPeriods;
    const std::vector<double> xs = {-1, 1, -1, 1, -1, 1, -1, 1};
    const std::vector<std::optional<double>> periods = {0, 0, no, 1, no, 2, no, no};
    const std::vector<double> counting = {0, 1, 1, 1, 1, 1, 0, 0};
    for (std::size_t i = 0; i < xs.size(); ++i)
        twoPeriods.push_back(count(xs[i], i + 1.0, periods[i], counting[i]));
    twoPeriods[0].commands = {"Reset"};
    std::vector<Pass> zeroPeriods = {count(-1, 1, 0, 0), count(1, 2, 0, 1), count(-1, 3, no, 0),
                                     count(1, 4, no, 0)};
    zeroPeriods[0].commands = {"Reset"};
    std::vector<Pass> insideBand = {count(0.2, 1, 0, 0), count(-0.4, 2, 0, 0), count(0.5, 3, 0, 0)};
    insideBand[0].commands = {"Reset"};
    std::vector<Pass> restart = {count(-1, 1, 0, 0), count(1, 2, 0, 1),  count(-1, 3, no, 1),
                                 count(1, 4, 0, 0),  count(-1, 5, 0, 0), count(1, 6, 0, 1)};
    restart[0].commands = {"Reset"};
    restart[3].commands = {"Reset"};
    const std::vector<Case> cases = {
        {"twoPeriods",
         "FilterPeriodCounter",
         {{"Nb Period", "2"}, {"Absolute Tolerance", "0.5"}},
         twoPeriods},
        {"newBlock",
         "FilterPeriodCounter",
         {},
         {count(-1, 1, 0, 0), count(1, 2, 0, 0), count(-1, 3, 0, 0)}},
        {"zeroPeriods", "FilterPeriodCounter", {{"Absolute Tolerance", "0.5"}}, zeroPeriods},
        {"insideBand",
         "FilterPeriodCounter",
         {{"Nb Period", "2"}, {"Absolute Tolerance", "0.5"}},
         insideBand},
        {"resetDuringACount", "FilterPeriodCounter", {{"Nb Period", "5"}}, restart},
        {"emptyValue",
         "FilterPeriodCounter",
         {},
         {{{{"in", Empty, 1}}, {none("Nb Period"), none("Is Counting")}}, count(0, 2, 0, 0)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

Pass frequency(double time, std::optional<double> rate)
{
    return {{{"in", m({7}), time}},
            {rate ? BlockTest::Expect{"out", m({*rate}), time} : none("out")}};
}

TEST(EdgeBlocksTest, frequencyCountsValuesPerSecond)
{
    const std::optional<double> no;
    std::vector<Pass> everyFourth;
    for (int k = 0; k <= 8; ++k)
        everyFourth.push_back(
            frequency(0.01 * k, k == 4 || k == 8 ? std::optional<double>(100.0) : no));
    std::vector<Pass> changed = {frequency(0, no), frequency(1, no), frequency(2, no),
                                 frequency(3, no), frequency(4, no), frequency(5, 1.0)};
    changed[3].settings = {{"SampleNbr", "2"}};
    std::vector<Pass> reset = {frequency(0, no), frequency(1, no), frequency(2, no),
                               frequency(3, 1.0)};
    reset[1].commands = {"reset"};
    const std::vector<Case> cases = {
        {"fourIntervals", "FilterFrequency", {{"SampleNbr", "4"}}, everyFourth},
        {"equalStamps",
         "FilterFrequency",
         {{"SampleNbr", "2"}},
         {frequency(5, no), frequency(5, no), frequency(5, -1.0), frequency(5, no),
          frequency(6, 2.0)}},
        {"sampleNbrChange", "FilterFrequency", {{"SampleNbr", "4"}}, changed},
        {"reset", "FilterFrequency", {{"SampleNbr", "2"}}, reset},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

} // namespace
