// The orientation quality and static mode blocks: scores of the triads'
// norms and angle against their references.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestConstants.h"

#include <gtest/gtest.h>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

// Feeds two scoring blocks hand-made accelerometer (3a), magnetometer (3m) and gyroscope (3g) rows
// and checks what every pass emits. Each case is a sequence: the references are taken from the
// first usable triads and later passes are scored against them, so the order of passes matters.
// The quality block is expected to give plain 0 or 1, the static mode block norm ratios paired
// with a column of flags. The last test runs a whole rotating trajectory, over which no score may
// leave 1.
const CvxMatrixXd One = m({1}), Zero = m({0});

// The accelerometer and gyroscope decide gestQuality, the magnetometer decides envQuality. In mode
// 0 a missing accelerometer scores 0 until UseAcc is 0; in the default mode a missing sensor's
// output is simply not emitted. Mode 2 keeps gestQuality at 1 even at a rate of 2000.
TEST(OrientationQualityTest, ScoresPerMode)
{
    const char* const type = "FilterOrientationQuality";
    // Both rows have norm 1, so a later norm shows its deviation directly: 1.05 deviates by 0.05,
    // which fails a ThresholdAcc of 0.04.
    const CvxMatrixXd up = m({0, 0, 1}), north = m({1, 0, 0});
    // The gyroscope limit works on the magnitude of an axis: 1120 still scores 1, while 1121 and
    // -1121 score 0. A rate given as a column, or UseGyr at 0, takes the gyroscope out, so the
    // same 1121 scores 1. In zeroReferences a norm of 0 scores 0 even against itself, and the unit
    // rows of the next pass still score 0.
    const std::vector<BlockTest::Case> cases = {
        {"freeMagnetometerOnly",
         type,
         {{"Mode", "0"}},
         {Pass{{{"3m", north, 1}}, {{"gestQuality", Zero, 1}, {"envQuality", One, 1}}},
          Pass{{{"3m", north, 2}},
               {{"gestQuality", One, 2}, {"envQuality", One, 2}},
               {},
               {{"UseAcc", "0"}}}}},
        {"freeDynamicAccelerometerOnly",
         type,
         {},
         {Pass{{{"3a", up, 1}}, {{"gestQuality", One, 1}, none("envQuality")}},
          Pass{{{"3g", m({0, 0, 2000}), 2}}, {none("gestQuality"), none("envQuality")}}}},
        // References of norm 1; a deviation equal to the threshold scores 1.
        {"accelerometerThreshold",
         type,
         {{"Mode", "0"}},
         {Pass{{{"3a", up, 1}}, {{"gestQuality", One, 1}}},
          Pass{{{"3a", m({0, 0, 1.05}), 2}}, {{"gestQuality", One, 2}}},
          Pass{{{"3a", m({0, 0, 1.05}), 3}},
               {{"gestQuality", Zero, 3}},
               {},
               {{"ThresholdAcc", "0.04"}}},
          Pass{{{"3a", m({0, 0, 1.5}), 4}},
               {{"gestQuality", One, 4}},
               {},
               {{"ThresholdAcc", "0.5"}}},
          Pass{{{"3a", m({0, 0, 0.5}), 5}}, {{"gestQuality", One, 5}}}}},
        {"magnetometerThreshold",
         type,
         {},
         {Pass{{{"3m", north, 1}}, {{"envQuality", One, 1}}},
          Pass{{{"3m", m({1.2, 0, 0}), 2}}, {{"envQuality", Zero, 2}}},
          Pass{{{"3m", m({0, 0.95, 0}), 3}}, {{"envQuality", One, 3}}}}},
        {"gyroSaturation",
         type,
         {},
         {Pass{{{"3a", up, 1}, {"3g", m({0, 1121, 0}), 1}}, {{"gestQuality", Zero, 1}}},
          Pass{{{"3a", up, 2}, {"3g", m({0, 1120, 0}), 2}}, {{"gestQuality", One, 2}}},
          Pass{{{"3a", up, 3}, {"3g", m({-1121, 0, 0}), 3}}, {{"gestQuality", Zero, 3}}},
          Pass{{{"3a", up, 4}, {"3g", matrix(3, 1, {0, 1121, 0}), 4}}, {{"gestQuality", One, 4}}},
          Pass{{{"3a", up, 5}, {"3g", m({0, 1121, 0}), 5}},
               {{"gestQuality", One, 5}},
               {},
               {{"UseGyr", "0"}}}}},
        {"fixedAxis",
         type,
         {{"Mode", "2"}},
         {Pass{{{"3m", north, 1}}, {{"gestQuality", One, 1}, {"envQuality", One, 1}}},
          Pass{{{"3a", up, 2}, {"3g", m({0, 2000, 0}), 2}}, {{"gestQuality", One, 2}}},
          Pass{{{"3m", m({3, 0, 0}), 3}}, {{"gestQuality", One, 3}, {"envQuality", Zero, 3}}}}},
        // A column is no reference: the row of norm 2 becomes it.
        {"columnIgnored",
         type,
         {{"Mode", "0"}},
         {Pass{{{"3a", matrix(3, 1, {0, 0, 1}), 1}}, {none("gestQuality"), none("envQuality")}},
          Pass{{{"3a", m({0, 0, 2}), 2}}, {{"gestQuality", One, 2}}}}},
        // The magnetometer's stamp wins over the accelerometer's.
        {"referenceCommand",
         type,
         {{"Mode", "0"}},
         {Pass{{{"3a", up, 1}, {"3m", north, 1.5}},
               {{"gestQuality", One, 1.5}, {"envQuality", One, 1.5}}},
          Pass{{{"3a", m({0, 0, 2}), 2}, {"3m", m({2, 0, 0}), 2}},
               {{"gestQuality", Zero, 2}, {"envQuality", Zero, 2}}},
          Pass{{{"3a", m({0, 0, 2}), 3}, {"3m", m({2, 0, 0}), 3}},
               {{"gestQuality", One, 3}, {"envQuality", One, 3}},
               {"Reference"}},
          Pass{{{"3a", up, 4}, {"3m", north, 4}},
               {{"gestQuality", Zero, 4}, {"envQuality", Zero, 4}}}}},
        {"zeroReferences",
         type,
         {{"Mode", "0"}},
         {Pass{{{"3a", m({0, 0, 0}), 1}, {"3m", m({0, 0, 0}), 1}},
               {{"gestQuality", Zero, 1}, {"envQuality", Zero, 1}}},
          Pass{{{"3a", up, 2}, {"3m", north, 2}},
               {{"gestQuality", Zero, 2}, {"envQuality", Zero, 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    // The expected scores are whole numbers, so no tolerance is passed here, unlike for the ratios
    // of the static mode cases.
    BlockTest::runCases(harness, cases);
}

// The list is read row by row, each row holding a score and its flag. The rows are, in order, the
// overall score, the accelerometer, the magnetometer, the angle between the two, and the
// gyroscope.
CvxMatrixXd score(std::initializer_list<double> rows)
{
    return matrix(5, 2, rows);
}

// A norm above its reference scores the ratio of the two, 9.81 / 12 = 0.8175, and the overall row
// follows the lowest score in use. A norm of 0.005 against 9.81 scores exactly 0, not the ratio of
// about 0.0005.
TEST(StaticModeTest, ScoresAgainstTheReferences)
{
    const char* const type = "FilterStaticMode";
    // Turning both by a quarter about x keeps the norms and the dot product, -0.4 * 9.81 = -3.924,
    // which is why the turned pair must score 1 throughout.
    const CvxMatrixXd a = m({0, 0, 9.81}), mag = m({0.2, 0, -0.4});
    const CvxMatrixXd allOnes = score({1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    // A row switched off keeps its score, but its flag reads 1 and the overall score leaves it
    // out: UseMag 0 without a magnetometer gives 0 and 1. Flags need a score strictly above the
    // threshold, so a score of 1 against ThresholdGyr 1 is flagged 0. The overall flag compares
    // the overall score with ThresholdAll and does not combine the other flags.
    const std::vector<BlockTest::Case> cases = {
        {"references",
         type,
         {},
         {Pass{{{"3a", a, 1}, {"3m", mag, 2}}, {{"Score", allOnes, 2}}},
          Pass{{{"3a", m({0, 0, 12}), 3}, {"3m", mag, 3}},
               {{"Score", score({0.8175, 1, 0.8175, 1, 1, 1, 1, 1, 1, 1}), 3}}},
          Pass{{{"3a", m({0, 0, 0.005}), 4}, {"3m", mag, 4}},
               {{"Score", score({0, 0, 0, 0, 1, 1, 1, 1, 1, 1}), 4}}},
          // Stamped by the accelerometer when no magnetometer came.
          Pass{{{"3a", a, 5}, {"3g", m({1, 2, 3}), 6}},
               {{"Score", score({0, 0, 1, 1, 0, 0, 0, 0, 1, 1}), 5}}},
          Pass{{{"3g", m({1, 2, 3}), 7}}, {none("Score")}},
          // Both turned a quarter about x.
          Pass{{{"3a", m({0, -9.81, 0}), 8}, {"3m", m({0.2, 0.4, 0}), 8}},
               {{"Score", score({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 8}}}}},
        {"onlyTheAccelerometer",
         type,
         {},
         {Pass{{{"3a", a, 1}}, {{"Score", score({0, 0, 1, 1, 0, 0, 0, 0, 1, 1}), 1}}}}},
        {"onlyTheAccelerometerCounted",
         type,
         {{"UseMag", "0"}, {"UseCosGB", "0"}},
         {Pass{{{"3a", a, 1}}, {{"Score", score({1, 1, 1, 1, 0, 1, 0, 1, 1, 1}), 1}}}}},
        {"accelerometerNotUsed",
         type,
         {{"UseAcc", "0"}},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", mag, 1}}, {{"Score", allOnes, 1}}},
          Pass{{{"3a", m({0, 0, 2}), 2}, {"3m", mag, 2}},
               {{"Score", score({1, 1, 0.5, 1, 1, 1, 1, 1, 1, 1}), 2}}}}},
        {"thresholds",
         type,
         {{"ThresholdAll", "0.9"}, {"ThresholdGyr", "1"}},
         {Pass{{{"3a", a, 1}, {"3m", mag, 1}},
               {{"Score", score({1, 1, 1, 1, 1, 1, 1, 1, 1, 0}), 1}}},
          Pass{{{"3a", m({0, 0, 12}), 2}, {"3m", mag, 2}},
               {{"Score", score({0.8175, 0, 0.8175, 1, 1, 1, 1, 1, 1, 0}), 2}}}}},
        // The column is no triad; the magnetometer alone takes its
        // reference, the accelerometer's and the angle's stay untaken.
        {"columnIgnored",
         type,
         {},
         {Pass{{{"3a", matrix(3, 1, {0, 0, 9.81}), 1}, {"3m", mag, 1}},
               {{"Score", score({0, 0, 0, 0, 1, 1, 0, 0, 1, 1}), 1}}},
          Pass{{{"3a", a, 2}, {"3m", mag, 2}},
               {{"Score", score({0, 0, 0, 0, 1, 1, 0, 0, 1, 1}), 2}}},
          Pass{{{"3a", a, 3}, {"3m", mag, 3}}, {{"Score", allOnes, 3}}, {"Reference"}}}},
        // Their cosine rounds past 1.
        {"parallelTriads",
         type,
         {},
         {Pass{{{"3a", m({0.01, 0.03, 0}), 1}, {"3m", m({0.01, 0.03, 0}), 1}},
               {{"Score", allOnes, 1}}},
          Pass{{{"3a", m({0.01, 0.03, 0}), 2}, {"3m", m({0.01, 0.03, 0}), 2}},
               {{"Score", allOnes, 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    // Ratios such as 9.81 / 12 and the norms of turned triads carry rounding, hence the tolerance.
    BlockTest::runCases(harness, cases, BlockTest::within(1e-12));
}

TEST(StaticModeTest, RotationsAloneKeepEveryScore)
{
    const OrientationTestKit::Trajectory trajectory = AgmKitRun::noiseFree();
    BlockTest::BlockHarness harness(Plugin);
    // One block serves the whole run, so all later samples are scored against the references of
    // the first.
    BlockTest::TestedBlock& block = harness.create("FilterStaticMode");
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        block.feed("3a", AgmKitRun::row(s.acc), s.t);
        block.feed("3m", AgmKitRun::row(s.mag), s.t);
        harness.pass();
        // Asserting ends the test at the first bad sample instead of repeating the failure for the
        // rest of the trajectory.
        ASSERT_TRUE(BlockTest::isOutput(block.output("Score"), CvxMatrixXd::Ones(5, 2), s.t,
                                        BlockTest::within(1e-9)))
            << "at " << s.t << " s";
    }
}

} // namespace
