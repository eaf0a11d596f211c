// The gyroscope-gain and accelerometer-offset estimators and their criteria,
// on a scripted recording: full turns about x, y, then z.
#include "CalibrationTestSupport.h"

#include "Weft/Blocks/Calibration/GainCriteria.h"
#include "Weft/Blocks/Calibration/GyroRotation.h"

#include "BlockTest/PassTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace CalibrationTest;
using BlockTest::m;
using BlockTest::matrix;
using Weft::Blocks::closedPathCriterion;
using Weft::Blocks::gravityNormCriterion;
using Weft::Blocks::magnetometerSpreadCriterion;
using Row = Eigen::RowVector3d;

// Factors that turn the simulated gyroscope reading back into the true rate; the estimators must
// find them.
const Row TrueGains(1.04, 0.97, 1.08);
// Of unit length (0.36 + 0.64 = 1), so each simulated magnetometer row falls inside the norm band
// tested below.
const Row Field(0.6, 0.0, 0.8);
const Row Gravity(0.0, 0.0, 1.0);

// The four matrices share their row index: row i of each belongs to the instant time(i, 0).
struct Recording
{
    CvxMatrixXd mag;
    CvxMatrixXd acc;
    CvxMatrixXd gyro;
    CvxMatrixXd time;
};

// 100 Hz; a still first row, then one turn at pi rad/s about each axis. The
// gyroscope reads the true rate divided by the true gains; the magnetometer
// and accelerometer read the fixed field and gravity from the true attitude,
// the accelerometer shifted by offsets.
Recording fullTurns(const Row& accOffsets = Row::Zero(), int rowsPerTurn = 200)
{
    // The default gives 601 rows, and 200 steps of 0.01 s at pi rad/s make exactly 2 pi per axis.
    // With 30 rows per turn there are 91 rows and each "turn" covers only 0.3 pi.
    const int n = 1 + 3 * rowsPerTurn;
    Recording r{CvxMatrixXd(n, 3), CvxMatrixXd(n, 3), CvxMatrixXd(n, 3), CvxMatrixXd(n, 1)};
    Eigen::Matrix3d attitude = Eigen::Matrix3d::Identity();
    for (int i = 0; i < n; ++i)
    {
        Row rate = Row::Zero();
        // Integer division picks the axis: with 200 rows per turn, rows 1 to 200 turn about x, 201
        // to 400 about y and 401 to 600 about z.
        if (i > 0)
            rate[(i - 1) / rowsPerTurn] = M_PI;
        r.time(i, 0) = i * 0.01;
        // Each step multiplies on the right, so the rates are in the sensor's own axes. A fixed
        // row vector times the attitude, as used below, is then that vector seen from the sensor.
        if (i > 0)
            attitude = attitude * Weft::Blocks::rotationFromAngularRate(rate, 0.01);
        // On the x axis the reading is pi / 1.04, about 3.021 rad/s, and multiplying by the gain
        // restores pi.
        r.gyro.row(i) = rate.cwiseQuotient(TrueGains);
        r.mag.row(i) = Field * attitude;
        r.acc.row(i) = Gravity * attitude + accOffsets;
    }
    return r;
}

Row gainRow(const CvxMatrixXd& value)
{
    return Eigen::Map<const Row>(value.data());
}

// With the true gains, and for gravity the true offsets, each criterion must sit at its minimum.
// Leaving the gains or the offsets at their defaults must raise it clearly.
TEST(GainCriteriaTest, ZeroAtTheTruth)
{
    const Recording r = fullTurns(Row(0.02, -0.01, 0.03));
    // Variance from sums: a rounding's worth above or below zero.
    EXPECT_LT(std::abs(magnetometerSpreadCriterion(r.mag, r.gyro, r.time, TrueGains)), 1e-12);
    // Three full turns lead back to the starting attitude, for which this criterion is -3 and not
    // 0.
    EXPECT_NEAR(-3.0, closedPathCriterion(r.gyro, r.time, TrueGains), 1e-12);
    EXPECT_LT(gravityNormCriterion(r.acc, r.gyro, r.time, TrueGains, Row(0.02, -0.01, 0.03)), 1e-9);
    // And not elsewhere.
    EXPECT_GT(magnetometerSpreadCriterion(r.mag, r.gyro, r.time), 1e-4);
    EXPECT_GT(gravityNormCriterion(r.acc, r.gyro, r.time, TrueGains), 1e-3);
}

// Checks which rows count and where the integration restarts, using a field that switches from x
// to y halfway. Whenever both directions end up in one segment the spread is positive; otherwise
// it is zero.
TEST(GainCriteriaTest, RowsAndSegments)
{
    const Recording r = fullTurns();
    const CvxMatrixXd mag = r.mag;
    // Fewer than 100 rows.
    EXPECT_EQ(1e99, magnetometerSpreadCriterion(mag.topRows(99), r.gyro.topRows(99),
                                                r.time.topRows(99), TrueGains));
    EXPECT_EQ(1e99, closedPathCriterion(r.gyro.topRows(99), r.time.topRows(99)));
    EXPECT_EQ(1e99,
              gravityNormCriterion(r.acc.topRows(99), r.gyro.topRows(99), r.time.topRows(99)));

    // A gap of exactly 0.1 s between rows 59 and 60 restarts the
    // integration: with a still gyroscope, the field turned by 90 degrees
    // after the gap is the new segment's constant.
    const int n = 120;
    CvxMatrixXd still = CvxMatrixXd::Zero(n, 3);
    CvxMatrixXd field(n, 3);
    CvxMatrixXd time(n, 1);
    for (int i = 0; i < n; ++i)
    {
        const bool after = i >= 60;
        // Times are anchored so that row 59 is at 0 and row 60 at 0.1. The gap is then exactly the
        // double 0.1, with no rounding from a subtraction that could push it to the other side of
        // the limit.
        time(i, 0) = after ? 0.1 + (i - 60) * 0.01 : (i - 59) * 0.01;
        field.row(i) = after ? Row(0, 1, 0) : Row(1, 0, 0);
    }
    EXPECT_EQ(0.0, magnetometerSpreadCriterion(field, still, time));
    CvxMatrixXd shortGap = time;
    // Slightly under the limit, the two halves form one segment with 60 rows of each direction,
    // hence a large spread.
    shortGap(60, 0) = 0.0999;
    EXPECT_GT(magnetometerSpreadCriterion(field, still, shortGap), 0.1);

    // The norm band, strict on both sides: 0.81 and 1.1 * 1.1 are out, a
    // squared norm of exactly 1.21 is in.
    CvxMatrixXd band = field;
    // Rows 11 and 12 point along y inside the x segment, so accepting either would show up as
    // spread. In doubles 1.1 * 1.1 comes out just above 1.21, which puts row 11 outside the band.
    band.row(11) = Row(0, 1.1, 0);
    band.row(12) = Row(0, 0.9, 0);
    EXPECT_EQ(0.0, magnetometerSpreadCriterion(band, still, time));
    const Row exactly(0.6, std::sqrt(1.21 - 0.36), 0.0);
    // Guards the premise: the boundary check means something only if rounding lands on exactly
    // 1.21.
    ASSERT_EQ(1.21, exactly.squaredNorm());
    band.row(10) = exactly;
    EXPECT_GT(magnetometerSpreadCriterion(band, still, time), 1e-3);

    // A lone accepted row in its segment adds nothing; no accepted row at all
    // is no criterion.
    CvxMatrixXd lone = field;
    lone.bottomRows(59).setZero();
    lone.row(70) = Row(0, 1, 0);
    EXPECT_EQ(0.0, magnetometerSpreadCriterion(lone, still, time));
    EXPECT_EQ(1e99, magnetometerSpreadCriterion(CvxMatrixXd::Zero(n, 3), still, time));
}

// One search to run: the block type, its quality output and mode, the accepted errors, and how
// many leading axes the recording can determine.
struct EstimatorRun
{
    std::string type;
    std::string quality;
    std::string mode;
    double gainTolerance;
    double qualityBound;
    int axes;
};

// Feeds just the inputs the block type has: the closed-path block works from gyroscope and time
// alone. The stamps differ by 1 s per input, so a test can tell which of them an output carries.
void feedRecording(BlockTest::TestedBlock& block, const std::string& type, const Recording& r,
                   double when)
{
    if (type == "FilterEstimateGyroGain")
        block.feed("inMag", r.mag, when);
    else if (type != "FilterEstimateGyroGainWith2Pos")
        block.feed("inAcc", r.acc, when);
    block.feed("inGyro", r.gyro, when + 1);
    block.feed("inTime", r.time, when + 2);
}

// Runs each block on a full recording and expects the true gains, a small quality value and a
// diagnostic of 1. Mode 1 gets a gain tolerance five times wider (1e-2 against 2e-3) and a quality
// bound ten times wider.
TEST(GainEstimatorTest, FindsTheGains)
{
    const Recording r = fullTurns();
    // A turn about gravity says nothing of the z gain.
    const std::vector<EstimatorRun> runs = {
        {"FilterEstimateGyroGain", "magStd", "0", 2e-3, 1e-3, 3},
        {"FilterEstimateGyroGainWith2Pos", "angleError", "0", 2e-3, 5e-3, 3},
        {"FilterEstimateGyroGainWithAcc", "AccStd", "0", 2e-3, 1e-2, 2},
        {"FilterEstimateGyroGain", "magStd", "1", 1e-2, 1e-2, 3},
        {"FilterEstimateGyroGainWith2Pos", "angleError", "1", 1e-2, 5e-2, 3},
    };
    BlockTest::BlockHarness harness(Plugin);
    for (const EstimatorRun& run : runs)
    {
        SCOPED_TRACE(run.type + " mode " + run.mode);
        // The mode is part of the name because the same type appears twice in the table.
        BlockTest::TestedBlock& block = harness.create(run.type, run.type + run.mode);
        block.set("Mode", run.mode);
        feedRecording(block, run.type, r, 5.0);
        harness.pass();
        const BlockTest::PassOutput& gains = block.output("gyroGainQ");
        ASSERT_TRUE(gains.has_value());
        for (int k = 0; k < run.axes; ++k)
            EXPECT_NEAR(TrueGains[k], gains->value(0, k), run.gainTolerance) << k;
        ASSERT_TRUE(block.output(run.quality).has_value());
        EXPECT_LT(block.output(run.quality)->value(0, 0), run.qualityBound);
        const BlockTest::PassOutput& diagnostic = block.output("diagnostic");
        ASSERT_TRUE(diagnostic.has_value());
        EXPECT_EQ(m({1}), diagnostic->value);
        // The closed-path block stamps each output with the time of its flush.
        if (run.type == "FilterEstimateGyroGainWith2Pos")
            EXPECT_GE(diagnostic->time, gains->time);
        else
            EXPECT_EQ(5.0, diagnostic->time);
        if (run.type != "FilterEstimateGyroGainWith2Pos")
            EXPECT_EQ(5.0, gains->time);
    }
}

// Covers what comes out when the search has nothing to work with: too few rows, wrong shapes, or a
// box that excludes the answer.
TEST(GainEstimatorTest, FailuresAndFallbacks)
{
    const Recording r = fullTurns();
    // 91 rows, below the 100 the criteria need, so each candidate scores the same 1e99.
    const Recording few = fullTurns(Row::Zero(), 30);
    // The right number of rows but two columns, where a time input must have one.
    const CvxMatrixXd badTime = CvxMatrixXd::Zero(r.time.rows(), 2);
    // The quality output is the square root of the criterion, so 1e99 becomes about 3.16e49.
    const double bigQuality = std::sqrt(1e99);
    // The first start vertex and the centre, as the searches compute them.
    const double c = (0.85 + 1.15) * 0.5;
    // About 1.05: a sixth of the box width (0.30 / 6 = 0.05) above the centre. It is spelled out
    // as an expression so that it rounds like the searched value.
    const CvxMatrixXd h = m({c + (1.15 - 0.85) / 6, c + (1.15 - 0.85) / 6, c + (1.15 - 0.85) / 6});
    const CvxMatrixXd centre = m({c, c, c});
    using BlockTest::none;
    // Expects silence on all three outputs, for passes whose inputs are incomplete or badly
    // shaped.
    auto nothing = [](const std::string& params, const std::string& quality) {
        return std::vector<BlockTest::Expect>{none(params), none(quality), none("diagnostic")};
    };
    // Each case lists a block name, its type, its settings, and then passes made of inputs and
    // expected outputs. With few rows no candidate beats another, so the searches return where
    // they began, the box centre or the first vertex, still with diagnostic 1. The angle has no
    // value for a criterion of 1e99, hence NaN. A box of 0.5 to 0.9 excludes the true gains (0.97
    // to 1.08) and the true offset of 0, which gives fixed fallback values with diagnostic 0.
    const std::vector<BlockTest::Case> cases = {
        {"fewRowsMultiCube",
         "FilterEstimateGyroGain",
         {{"Mode", "0"}},
         {{{{"inMag", few.mag, 2.0}, {"inGyro", few.gyro, 3.0}, {"inTime", few.time, 4.0}},
           {{"gyroGainQ", centre, 2.0},
            {"magStd", m({bigQuality}), 2.0},
            {"diagnostic", m({1}), 2.0}}}}},
        {"fewRowsAmoeba",
         "FilterEstimateGyroGainWithAcc",
         {},
         {{{{"inAcc", few.acc, 2.0}, {"inGyro", few.gyro, 3.0}, {"inTime", few.time, 4.0}},
           {{"gyroGainQ", h, 2.0},
            {"AccStd", m({bigQuality}), 2.0},
            {"diagnostic", m({1}), 2.0}}}}},
        {"fewRowsNaNAngle",
         "FilterEstimateGyroGainWith2Pos",
         {{"Mode", "0"}},
         {{{{"inGyro", few.gyro, 3.0}, {"inTime", few.time, 4.0}},
           {{"gyroGainQ", centre, BlockTest::Now},
            {"angleError", m({NAN}), BlockTest::Now},
            {"diagnostic", m({1}), BlockTest::Now}}}}},
        // Inputs of different passes make one run; wrong shapes consume them.
        {"passesAndShapes",
         "FilterEstimateAccOffsetWithGyro",
         {{"Mode", "0"}, {"minGain", "-0.05"}, {"maxGain", "0.05"}},
         {{{{"inAcc", few.acc, 2.0}}, nothing("AccOffset", "AccStd")},
          {{{"inGyro", few.gyro, 3.0}}, nothing("AccOffset", "AccStd")},
          {{{"inTime", few.time, 4.0}},
           {{"AccOffset", m({0, 0, 0}), 2.0},
            {"AccStd", m({bigQuality}), 2.0},
            {"diagnostic", m({1}), 2.0}}},
          {{{"inGyro", r.gyro, 5.0}, {"inTime", badTime, 5.0}}, nothing("AccOffset", "AccStd")},
          {{{"inAcc", r.acc.leftCols(2), 6.0}, {"inGyro", r.gyro, 6.0}, {"inTime", r.time, 6.0}},
           nothing("AccOffset", "AccStd")}}},
        {"twoPosShapes",
         "FilterEstimateGyroGainWith2Pos",
         {},
         {{{{"inGyro", r.gyro, 3.0}, {"inTime", few.time, 4.0}},
           nothing("gyroGainQ", "angleError")}}},
        // The truth lies outside the box: the Amoeba's fallbacks.
        {"outOfBoxMag",
         "FilterEstimateGyroGain",
         {{"minGain", "0.5"}, {"maxGain", "0.9"}},
         {{{{"inMag", r.mag, 2.0}, {"inGyro", r.gyro, 3.0}, {"inTime", r.time, 4.0}},
           {{"gyroGainQ", m({1, 1, 1}), 2.0},
            {"magStd", m({1}), 2.0},
            {"diagnostic", m({0}), 2.0}}}}},
        {"outOfBox2Pos",
         "FilterEstimateGyroGainWith2Pos",
         {{"minGain", "0.5"}, {"maxGain", "0.9"}},
         {{{{"inGyro", r.gyro, 3.0}, {"inTime", r.time, 4.0}},
           {{"gyroGainQ", m({1, 1, 1}), BlockTest::Now},
            {"angleError", m({3.14158}), BlockTest::Now},
            {"diagnostic", m({0}), BlockTest::Now}}}}},
        {"outOfBoxOffset",
         "FilterEstimateAccOffsetWithGyro",
         {{"minGain", "0.5"}, {"maxGain", "0.9"}},
         {{{{"inAcc", r.acc, 2.0}, {"inGyro", r.gyro, 3.0}, {"inTime", r.time, 4.0}},
           {{"AccOffset", m({0, 0, 0}), 2.0},
            {"AccStd", m({0}), 2.0},
            {"diagnostic", m({0}), 2.0}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases);
}

// Sets one value at a time that would keep the search from ending, such as a zero resolution or an
// infinite box edge. The block must then send nothing and name the setting in the log.
TEST(GainEstimatorTest, UnboundedSettingsRunNothing)
{
    const Recording few = fullTurns(Row::Zero(), 30);
    const std::vector<std::pair<std::string, std::string>> settings = {
        {"gainResolution", "0"}, {"gainResolution", "nan"}, {"maxNbIteration", "0"},
        {"minGain", "-inf"},     {"maxGain", "inf"},
    };
    BlockTest::BlockHarness harness(Plugin);
    int index = 0;
    for (const auto& [name, value] : settings)
    {
        SCOPED_TRACE(name + " " + value);
        // A unique name per setting ties each log line to its own block, although all five share
        // one harness and its log.
        const std::string blockName = "est" + std::to_string(index++);
        BlockTest::TestedBlock& block = harness.create("FilterEstimateGyroGainWith2Pos", blockName);
        block.set(name, value);
        block.feed("inGyro", few.gyro, 1.0);
        block.feed("inTime", few.time, 1.0);
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("gyroGainQ")));
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("diagnostic")));
        const std::vector<std::string> log = harness.logTexts();
        const std::string expected =
            "[" + blockName + "] the setting '" + name + "' leaves the search without end";
        // Exactly one message: the refusal is reported once for the pass that had inputs.
        EXPECT_EQ(1, std::count(log.begin(), log.end(), expected));
        // The values were consumed: the next pass runs nothing either.
        harness.pass();
        EXPECT_TRUE(BlockTest::isNoOutput(block.output("gyroGainQ")));
    }
}

} // namespace
