// The threshold, threshold leveler, hysteresis and dead-band blocks pass by
// pass, and the leveler's validation of its tables.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "SignalProcessingTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>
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
using BlockTest::Pass;

// One leveler pass that must give a level. The output is expected with the time of the input.
Pass level(double in, double out, double time)
{
    return {{{"In", m({in}), time}}, {{"Level", m({out}), time}}};
}
// The counterpart for values without a level: the pin must stay silent, which is different from
// sending 0.
Pass noLevel(double in, double time)
{
    return {{{"In", m({in}), time}}, {none("Level")}};
}

TEST(LevelBlocksTest, thresholdComparesTheFirstElement)
{
    // Takes the whole matrix, not a number, so that cases can add elements the block has to
    // ignore.
    const auto threshold = [](const CvxMatrixXd& in, double out, double time) {
        return Pass{{{"Input", in, time}}, {{"Output", m({out}), time}}};
    };
    // The comparison is strict in both modes: a value equal to the threshold gives 0, as 0 does by
    // default and 2.5 does with a threshold of 2.5. Mode 1 asks for values below the threshold,
    // and NaN gives 0 there because it compares false. In {0.5, -3} only 0.5 counts, and an empty
    // input gives no output at all.
    const std::vector<Case> cases = {
        {"highLevel",
         "FilterThreshold",
         {},
         {threshold(m({0.5, -3}), 1.0, 1),
          threshold(m({0}), 0.0, 2),
          threshold(m({-0.1}), 0.0, 3),
          {{{"Input", Empty, 4}}, {none("Output")}}}},
        {"lowLevel",
         "FilterThreshold",
         {{"Mode", "1"}},
         {threshold(m({-0.1}), 1.0, 1), threshold(m({0}), 0.0, 2), threshold(m({nan}), 0.0, 3)}},
        {"threshold",
         "FilterThreshold",
         {{"Threshold", "2.5"}},
         {threshold(matrix(2, 1, {2.6, 0}), 1.0, 1), threshold(m({2.5}), 0.0, 2)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(LevelBlocksTest, levelerPicksTheIntervalAndItsLevel)
{
    // The text form is rows, columns, then the values row by row: the intervals 0 to 1 and 1 to 2,
    // which share the end 1.
    const std::pair<std::string, std::string> table = {"Thresholds", "2 2 0 1 1 2"};
    const std::pair<std::string, std::string> levels = {"Levels", "2 1 10 20"};
    // The same intervals and levels with the rows exchanged. Lower and upper must follow the
    // interval values, not the row numbers.
    const std::pair<std::string, std::string> swapped = {"Thresholds", "2 2 1 2 0 1"};
    const std::pair<std::string, std::string> swappedLevels = {"Levels", "2 1 20 10"};
    // Both ends belong to an interval, so 0 gives 10 and 2 gives 20. The shared end 1 depends on
    // OnIntersectionUse: 10 by default, 20 with "1", nothing with "2". In missingLevel the value
    // 5.5 lies in the third interval but there are only two levels, so no output is sent.
    const std::vector<Case> cases = {
        {"defaults", "FilterThresholdLeveler", {}, {level(0.5, 1, 1), noLevel(1.5, 2)}},
        {"lowerInterval",
         "FilterThresholdLeveler",
         {table, levels},
         {level(0.5, 10, 1),
          level(1.5, 20, 2),
          level(1, 10, 3),
          level(0, 10, 4),
          level(2, 20, 5),
          noLevel(3, 6),
          noLevel(-0.1, 7),
          noLevel(nan, 8),
          {{{"In", Empty, 9}}, {none("Level")}}}},
        {"upperInterval",
         "FilterThresholdLeveler",
         {{"OnIntersectionUse", "1"}, table, levels},
         {level(1, 20, 1), level(0.5, 10, 2)}},
        {"noInterval",
         "FilterThresholdLeveler",
         {{"OnIntersectionUse", "2"}, table, levels},
         {noLevel(1, 1), level(0.5, 10, 2)}},
        {"swappedLower", "FilterThresholdLeveler", {swapped, swappedLevels}, {level(1, 10, 1)}},
        {"swappedUpper",
         "FilterThresholdLeveler",
         {{"OnIntersectionUse", "1"}, swapped, swappedLevels},
         {level(1, 20, 1)}},
        {"missingLevel",
         "FilterThresholdLeveler",
         {{"Thresholds", "3 2 0 1 1 2 5 6"}, levels},
         {level(1.5, 20, 1), noLevel(5.5, 2)}},
        {"firstElementOnly",
         "FilterThresholdLeveler",
         {table, levels},
         {{{{"In", matrix(2, 2, {1.5, 0.5, 0.5, 0.5}), 1}}, {{"Level", m({20}), 1}}}}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(LevelBlocksTest, levelerRefusesBadTablesWithTheFirstRuleBroken)
{
    // One value the block must refuse, with the property it is set on and the message expected.
    struct Refusal
    {
        const char* property;
        const char* value;
        const char* message;
    };
    // Three rows share this message. The string must outlive the table, which keeps only its
    // c_str() pointer.
    const std::string strict = "'Thresholds' matrix first column value (min) must be strictly "
                               "inferior to second column value (max)";
    // The order of the checks decides the message. Three columns are refused before the values are
    // compared, although 2 > 1 in "1 3 2 1 0" would break the min and max rule. Rows are then
    // taken from the first: in "2 2 0 1 0.5 2" the max 1 lies within 0.5 to 2 and is reported
    // before the min 0.5 of the next row, which lies within 0 to 1. Equal min and max are refused
    // as well.
    const std::vector<Refusal> refusals = {
        {"Thresholds", "0 0", "'Thresholds' matrix can't be empty"},
        {"Thresholds", "0 2", "'Thresholds' matrix can't be empty"},
        {"Thresholds", "2 3 0 1 2 3 4 5", "'Thresholds' matrix must have 2 columns: [min; max]"},
        {"Thresholds", "1 3 2 1 0", "'Thresholds' matrix must have 2 columns: [min; max]"},
        {"Thresholds", "1 2 1 1", strict.c_str()},
        {"Thresholds", "2 2 0 1 3 2", strict.c_str()},
        {"Thresholds", "2 2 0 1 0.5 0.2", strict.c_str()},
        // Row 1 breaks a rule before row 2 breaks another.
        {"Thresholds", "3 2 0 10 2 5 7 6",
         "'Thresholds' matrix can't have a min value belonging to another interval"},
        {"Thresholds", "2 2 0 1 0.5 2",
         "'Thresholds' matrix can't have a max value belonging to another interval"},
        {"Thresholds", "2 2 0 10 2 5",
         "'Thresholds' matrix can't have a min value belonging to another interval"},
        {"Thresholds", "2 2 0 1 0 1",
         "'Thresholds' matrix can't have a min value belonging to another interval"},
        {"Levels", "0 1", "'Levels' matrix can't be empty"},
        {"Levels", "1 2 1 2", "'Levels' matrix must have 1 column"},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::TestedBlock& block = harness.create("FilterThresholdLeveler");
    // Valid tables are stored first, to be looked for again after all the refusals. They also show
    // that intervals may touch at an end.
    block.set("Thresholds", "2 2 0 1 1 2");
    block.set("Levels", "2 1 10 20");
    for (const Refusal& refusal : refusals)
    {
        SCOPED_TRACE(std::string(refusal.property) + " " + refusal.value);
        // The same block takes every refusal in turn, so a half-stored bad value would be seen by
        // the checks at the end.
        BlockTest::expectFailure([&] { block.set(refusal.property, refusal.value); },
                                 "Bad data format", refusal.message);
    }
    // What was stored stays.
    EXPECT_EQ("2 2 0 1 1 2", block.get("Thresholds"));
    EXPECT_EQ("2 1 10 20", block.get("Levels"));
}

// The output time is passed separately because it is that of the last "input" value, which can be
// older than the pass or than a "Reset" value.
Pass hysteresis(std::vector<BlockTest::Feed> feeds, double out, double time)
{
    return {feeds, {{"output", m({out}), time}}};
}
// For passes where nothing may be sent, such as an unchanged state with Impulse on.
Pass silent(std::vector<BlockTest::Feed> feeds)
{
    return {feeds, {none("output")}};
}
BlockTest::Feed input(double x, double time)
{
    return {"input", m({x}), time};
}

TEST(LevelBlocksTest, hysteresisSwitchesBetweenItsThresholds)
{
    // The input 0 lies between the thresholds and cannot switch by itself, so this pass tests the
    // command alone.
    Pass resetCommand = silent({input(0, 4)});
    resetCommand.commands = {"Reset"};
    // No pin is fed, so the output repeats the time of the input before it, 1.
    Pass resetCommandNoImpulse = hysteresis({}, 0, 1);
    resetCommandNoImpulse.commands = {"Reset"};
    // The default thresholds lie between -6 and 6: 6 switches on, -6 off, and 0 keeps the state. A
    // threshold pin counts for its own pass only: with 10 the input 6 stays off, and without it
    // the next 6 switches on. Crossed thresholds act as if exchanged, since 0.5 stays off with -1
    // and 1. On the "Reset" pin one element other than zero is enough, and NaN counts as such. An
    // input of two elements, or an empty one, silences the pass even without Impulse.
    const std::vector<Case> cases = {
        {"everyPass",
         "FilterHysteresis",
         {},
         {hysteresis({input(0, 1)}, 0, 1), hysteresis({input(6, 2)}, 1, 2),
          hysteresis({input(0, 3)}, 1, 3), hysteresis({input(-6, 4)}, 0, 4),
          hysteresis({input(0, 5)}, 0, 5), hysteresis({}, 0, 5)}},
        {"beforeAnyInput", "FilterHysteresis", {}, {hysteresis({}, 0, 0)}},
        {"impulse",
         "FilterHysteresis",
         {{"Impulse", "1"}},
         {silent({input(0, 1)}), hysteresis({input(6, 2)}, 1, 2), silent({input(0, 3)}),
          hysteresis({input(-6, 4)}, 0, 4), silent({input(0, 5)}), silent({})}},
        {"pinThresholdForOnePass",
         "FilterHysteresis",
         {},
         {hysteresis({input(6, 1), {"HighThreshold", m({10}), 1}}, 0, 1),
          hysteresis({input(6, 2)}, 1, 2),
          hysteresis({input(-6, 3), {"LowThreshold", m({-7}), 3}}, 1, 3),
          hysteresis({input(-6, 4), {"LowThreshold", Empty, 4}}, 0, 4)}},
        {"crossedThresholds",
         "FilterHysteresis",
         {{"HighThreshold", "-1"}, {"LowThreshold", "1"}},
         {hysteresis({input(0.5, 1)}, 0, 1), hysteresis({input(2, 2)}, 1, 2),
          hysteresis({input(-0.5, 3)}, 1, 3), hysteresis({input(-2, 4)}, 0, 4)}},
        {"resetInput",
         "FilterHysteresis",
         {},
         {hysteresis({input(6, 1)}, 1, 1), hysteresis({{"Reset", m({0, 0}), 2}}, 1, 1),
          hysteresis({{"Reset", m({0, 1}), 3}}, 0, 1), hysteresis({input(6, 4)}, 1, 4),
          hysteresis({{"Reset", m({nan}), 5}}, 0, 4)}},
        {"resetInputWithImpulse",
         "FilterHysteresis",
         {{"Impulse", "1"}},
         {hysteresis({input(6, 1)}, 1, 1), silent({{"Reset", m({0, 0}), 2}}),
          hysteresis({{"Reset", m({0, 1}), 3}}, 0, 1)}},
        // The command switches off between passes: not a change of a pass.
        {"resetCommandWithImpulse",
         "FilterHysteresis",
         {{"Impulse", "1"}},
         {hysteresis({input(6, 1)}, 1, 1), silent({input(6, 2)}), silent({}), resetCommand,
          hysteresis({input(6, 5)}, 1, 5)}},
        {"resetCommand",
         "FilterHysteresis",
         {},
         {hysteresis({input(6, 1)}, 1, 1), resetCommandNoImpulse}},
        {"inputOfTwoElements",
         "FilterHysteresis",
         {},
         {silent({{"input", m({6, 6}), 1}}), silent({{"input", Empty, 2}}),
          hysteresis({input(6, 3)}, 1, 3)}},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

TEST(LevelBlocksTest, deadbandZeroesTheBand)
{
    // Both -0.5 and 0.5 lie exactly on the edges of the band used below, where the strict and the
    // plain setting differ.
    const CvxMatrixXd values = m({-1, -0.5, 0.2, 0.5, 2});
    // Each case is a single pass; the output must have the time of the input, here 3.
    const auto band = [&](const CvxMatrixXd& in, const CvxMatrixXd& out) {
        return std::vector<Pass>{{{{"in", in, 3}}, {{"out", out, 3}}}};
    };
    // Plain absolute mode zeroes values with |x| < 0.5, so of these only 0.2; "Strict" adds the
    // edges -0.5 and 0.5. With "Absolute" off the test is x < 0.5, which zeroes -1 as well. In
    // nonFinite -inf is below the threshold and becomes 0, while NaN compares false and -0.0 is
    // not below 0, so both stay. An empty input keeps its 0 x 4 shape.
    const std::vector<Case> cases = {
        {"defaults", "FilterDeadband", {}, band(values, values)},
        {"absolute",
         "FilterDeadband",
         {{"Threshold", "0.5"}},
         band(values, m({-1, -0.5, 0, 0.5, 2}))},
        {"absoluteStrict",
         "FilterDeadband",
         {{"Threshold", "0.5"}, {"Strict", "1"}},
         band(values, m({-1, 0, 0, 0, 2}))},
        {"signed",
         "FilterDeadband",
         {{"Threshold", "0.5"}, {"Absolute", "0"}},
         band(values, m({0, 0, 0, 0.5, 2}))},
        {"signedStrict",
         "FilterDeadband",
         {{"Threshold", "0.5"}, {"Absolute", "0"}, {"Strict", "1"}},
         band(values, m({0, 0, 0, 0, 2}))},
        // Inside the band an infinity becomes 0, not NaN; NaN stays.
        {"nonFinite",
         "FilterDeadband",
         {{"Absolute", "0"}},
         band(matrix(2, 2, {-inf, inf, nan, -0.0}), matrix(2, 2, {0, inf, nan, -0.0}))},
        {"empty", "FilterDeadband", {}, band(matrix(0, 4, {}), matrix(0, 4, {}))},
    };
    BlockTest::BlockHarness harness(Internal);
    BlockTest::runCases(harness, cases);
}

} // namespace
