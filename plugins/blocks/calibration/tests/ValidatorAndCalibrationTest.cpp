// The pair validator and the calibration application block, pass by pass,
// and what the plug-in registers.
#include "CalibrationTestSupport.h"

#include "BlockTest/PassTable.h"
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

using namespace CalibrationTest;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;

CvxMatrixXd diagonal(double a, double b, double c)
{
    return matrix(3, 3, {a, 0, 0, 0, b, 0, 0, 0, c});
}

// A 3x1 column, where m gives a row. The shape matters: the validator drops a pair whose offset is
// a row, while the calibration block takes either.
CvxMatrixXd column(double x, double y, double z)
{
    return matrix(3, 1, {x, y, z});
}

TEST(CalibrationPluginTest, DescribesItselfAndRegistersInTableOrder)
{
    {
        // The inner scope destroys this harness before the one for the internal plug-in is
        // created.
        BlockTest::BlockHarness harness(Plugin);
        BlockTest::expectPluginDescription(
            harness,
            {"Calibration",
             "0.1.19",
             "Mon 04/10/2017",
             {"FilterMerayo", "FilterMerayoValidator", "FilterWindowMerayo", "FilterOnlineMerayo",
              "FilterCalibration", "FilterMagneticPerturbationDetector"}});
    }
    BlockTest::BlockHarness harness(InternalPlugin);
    BlockTest::expectPluginDescription(
        harness,
        {"CalibrationInternal", "0.1.19", "Mon 04/10/2017", {"FilterCalibrationMagProjPlaneV33"}});
}

TEST(MerayoValidatorTest, Passes)
{
    const CvxMatrixXd g = diagonal(0.005, 0.005, 0.005);
    const CvxMatrixXd zero = column(0, 0, 0);
    const CvxMatrixXd shifted = column(5, 0, 0);
    // The pins that stay silent when a pair is refused; "Flags" is still pushed then, to tell
    // which test failed.
    const std::vector<std::string> quiet = {"Gain", "NormalizedGain", "ScalarGain", "Offset"};
    // The argument is the expectation for "Flags", which may itself be none when the pair is
    // incomplete or has a wrong shape.
    auto nothingBut = [&](BlockTest::Expect flags)
    {
        std::vector<BlockTest::Expect> expects = {flags};
        for (const std::string& pin : quiet)
            expects.push_back(none(pin));
        return expects;
    };
    auto allOf = [&](const CvxMatrixXd& gain, const CvxMatrixXd& offset, double t)
    {
        // All five outputs carry one time, that of the gain: in rawGainPasses the gain comes at 3
        // and the offset at 4, and 3 is expected. The normalised gain is divided by its first
        // element, so for g the scalar is 0.005 and the normalised gain is the identity. The gain
        // given here must have a non-zero corner.
        return std::vector<BlockTest::Expect>{{"Flags", m({1, 1, 1, 1}), t},
                                              {"Gain", gain, t},
                                              {"Offset", offset, t},
                                              {"ScalarGain", m({gain(0, 0)}), t},
                                              {"NormalizedGain", gain / gain(0, 0), t}};
    };
    // One zero flag is enough to hold back the calibration. The third flag concerns the offset:
    // moving it by 5 between two pairs clears that flag alone, and repeating the shifted offset
    // sets it again because the difference is then 0. The other three concern the gain, and a zero
    // corner, by which nothing can be normalised, clears them all. The first pair has no
    // predecessor and passes the comparisons.
    const std::vector<BlockTest::Case> cases = {
        // Normalised, the diagonal is 1, far from the typical 0.005.
        {"normalisedLevelFails",
         "FilterMerayoValidator",
         {},
         {{{{"Gain", g, 3.0}, {"Offset", zero, 4.0}},
           nothingBut({"Flags", m({0, 1, 1, 1}), 3.0})}}},
        {"rawGainPasses",
         "FilterMerayoValidator",
         {{"UseNormalizedGain", "0"}},
         {{{{"Gain", g, 3.0}, {"Offset", zero, 4.0}}, allOf(g, zero, 3.0)}}},
        // The third pair is judged against the refused second, not the first.
        {"againstThePreviousPair",
         "FilterMerayoValidator",
         {{"UseNormalizedGain", "0"}},
         {{{{"Gain", g, 1.0}, {"Offset", zero, 1.0}}, allOf(g, zero, 1.0)},
          {{{"Gain", g, 2.0}, {"Offset", shifted, 2.0}},
           nothingBut({"Flags", m({1, 1, 0, 1}), 2.0})},
          {{{"Gain", g, 3.0}, {"Offset", shifted, 3.0}}, allOf(g, shifted, 3.0)}}},
        {"zeroCornerFailsEveryGainTest",
         "FilterMerayoValidator",
         {},
         {{{{"Gain", diagonal(0, 0.005, 0.005), 1.0}, {"Offset", zero, 1.0}},
           nothingBut({"Flags", m({0, 0, 1, 0}), 1.0})}}},
        // A gain waits for its offset; wrong shapes drop the pair.
        {"pairsAndShapes",
         "FilterMerayoValidator",
         {{"UseNormalizedGain", "0"}},
         {{{{"Gain", g, 1.0}}, nothingBut(none("Flags"))},
          {{{"Offset", zero, 2.0}}, allOf(g, zero, 1.0)},
          {{{"Gain", g, 3.0}, {"Offset", m({0, 0, 0}), 3.0}}, nothingBut(none("Flags"))},
          {{{"Gain", matrix(2, 2, {1, 0, 0, 1}), 4.0}, {"Offset", zero, 4.0}},
           nothingBut(none("Flags"))}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);
}

TEST(CalibrationBlockTest, Passes)
{
    // Filled row by row and deliberately not symmetric, so that a transposed product would show.
    // With (2, 3, 4) - (1, 1, 1) = (1, 2, 3), G gives (1 + 4, 2, 6) = (5, 2, 6), while its
    // transpose would give (1, 4, 6).
    const CvxMatrixXd g = matrix(3, 3, {1, 2, 0, 0, 1, 0, 0, 0, 2});
    // Gain and offset persist between passes and start as identity and zero. In the second pass of
    // gainWithTheSample neither is fed, yet (1, 1, 2) becomes G (0, 0, 1) = (0, 0, 2). In
    // wrongShapesKeepThePrevious the unchanged (5, 2, 6) shows that both refused matrices left the
    // earlier ones in force.
    const std::vector<BlockTest::Case> cases = {
        {"identityFirst",
         "FilterCalibration",
         {},
         {{{{"in", m({1, 2, 3}), 1.0}}, {{"out", m({1, 2, 3}), 1.0}}}}},
        // G (in - offset), not its transpose, with the gain of the same pass.
        {"gainWithTheSample",
         "FilterCalibration",
         {},
         {{{{"in", m({2, 3, 4}), 1.0}, {"Gain", g, 1.0}, {"Offset", m({1, 1, 1}), 1.0}},
           {{"out", m({5, 2, 6}), 1.0}}},
          // Kept for later samples.
          {{{"in", m({1, 1, 2}), 2.0}}, {{"out", m({0, 0, 2}), 2.0}}}}},
        {"columnOffset",
         "FilterCalibration",
         {},
         {{{{"in", m({2, 3, 4}), 1.0}, {"Offset", column(1, 1, 1), 1.0}},
           {{"out", m({1, 2, 3}), 1.0}}}}},
        {"wrongShapesKeepThePrevious",
         "FilterCalibration",
         {},
         {{{{"in", m({2, 3, 4}), 1.0}, {"Gain", g, 1.0}, {"Offset", m({1, 1, 1}), 1.0}},
           {{"out", m({5, 2, 6}), 1.0}}},
          {{{"in", m({2, 3, 4}), 2.0},
            {"Gain", matrix(2, 2, {1, 0, 0, 1}), 2.0},
            {"Offset", m({1, 1}), 2.0}},
           {{"out", m({5, 2, 6}), 2.0}}},
          // Not a row sample: nothing, and the pins are not read.
          {{{"in", column(1, 2, 3), 3.0}}, {none("out")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);
}

} // namespace
