// The SO(3) attitude block: pacing by the gyrometer, its control inputs and
// the dead band that stops the output of a still attitude.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestConstants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::none;
using BlockTest::Pass;

// Feeds one gyrometer sample per pass and counts the passes that sent.
struct GyroRun
{
    BlockTest::BlockHarness& harness;
    BlockTest::TestedBlock& block;
    double time = 0.0;

    int run(int passes, const CvxMatrixXd& rate)
    {
        int sent = 0;
        for (int i = 0; i < passes; ++i)
        {
            time += 0.01;
            block.feed("3g", rate, time);
            harness.pass();
            sent += block.output("attitude").has_value() ? 1 : 0;
        }
        return sent;
    }
    // The pass, counted from 1, that sent first; 0 when none did.
    int firstSent(int passes, const CvxMatrixXd& rate)
    {
        for (int i = 1; i <= passes; ++i)
            if (run(1, rate) == 1)
                return i;
        return 0;
    }
};

TEST(SO3AttitudeBlockTest, PacedByTheGyrometer)
{
    const std::vector<BlockTest::Case> cases = {
        {"noGyroNoOutput",
         "FilterSO3Attitude",
         {},
         {Pass{{{"3a", m({0, 0, 1}), 1}, {"3m", m({0, 1, 0}), 1}, {"a0", m({1, 0, 0}), 1}},
               {none("attitude")}},
          Pass{{{"reset", m({1}), 2}, {"3a3mWeights", m({1, 1}), 2}}, {none("attitude")}}}},
        {"misshapedGyro",
         "FilterSO3Attitude",
         {{"AngleDeadband (degrees)", "0"}},
         {Pass{{{"3g", m({0, 0}), 1}}, {none("attitude")}},
          Pass{{{"3g", m({0, 0, 0}), 2}}, {{"attitude", m({1, 0, 0, 0}), 2}}}}},
        // The first step from the frequency, later ones from the stamps; a zero
        // step keeps the quaternion.
        {"timestamps",
         "FilterSO3Attitude",
         {{"AngleDeadband (degrees)", "0"}, {"Use Timestamp", "1"}},
         {Pass{{{"3g", m({0, 0, 1}), 5}}, {{"attitude", aboutZ(0.005), 5}}},
          Pass{{{"3g", m({0, 0, 1}), 5.1}}, {{"attitude", aboutZ(0.105), 5.1}}},
          Pass{{{"3g", m({0, 0, 1}), 5.1}}, {{"attitude", aboutZ(0.105), 5.1}}}}},
        {"periodWithoutTimestamps",
         "FilterSO3Attitude",
         {{"AngleDeadband (degrees)", "0"}, {"Frequency", "50"}},
         {Pass{{{"3g", BlockTest::matrix(3, 1, {0, 0, 1}), 5}}, {{"attitude", aboutZ(0.01), 5}}},
          Pass{{{"3g", m({0, 0, 1}), 9}}, {{"attitude", aboutZ(0.03), 9}}}}},
        // Reset keeps the gyro stamp (a 0.5 s step) and drops the reference a0,
        // so the level accelerometer needs no correction.
        {"resetCommand",
         "FilterSO3Attitude",
         {{"AngleDeadband (degrees)", "0"}, {"Use Timestamp", "1"}},
         {Pass{{{"a0", m({1, 0, 0}), 0}, {"3g", m({0, 0, 0}), 1}},
               {{"attitude", m({1, 0, 0, 0}), 1}}},
          Pass{{{"3g", m({0, 0, 1}), 1.5}, {"3a", m({0, 0, 1}), 1.5}},
               {{"attitude", aboutZ(0.25), 1.5}},
               {"Reset"}}}},
        {"resetInput",
         "FilterSO3Attitude",
         {{"AngleDeadband (degrees)", "0"}, {"Use Timestamp", "1"}},
         {Pass{{{"a0", m({1, 0, 0}), 0}, {"3g", m({0, 0, 0}), 1}},
               {{"attitude", m({1, 0, 0, 0}), 1}}},
          Pass{{{"reset", m({0}), 1.2}, {"3g", m({0, 0, 0}), 1.2}},
               {{"attitude", m({1, 0, 0, 0}), 1.2}}},
          Pass{{{"reset", m({2, 0}), 1.5}, {"3g", m({0, 0, 1}), 1.5}, {"3a", m({0, 0, 1}), 1.5}},
               {{"attitude", aboutZ(0.15), 1.5}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-15));
}

TEST(SO3AttitudeBlockTest, QuarterTurnWithoutDeadBand)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude");
    block.set("AngleDeadband (degrees)", "0");
    GyroRun gyro{harness, block};
    EXPECT_EQ(gyro.run(101, m({0, 0, Pi / 2})), 101);
    EXPECT_TRUE(BlockTest::matricesMatch(aboutZ(90.45 * Degree), block.output("attitude")->value,
                                         BlockTest::within(1e-12)));
}

TEST(SO3AttitudeBlockTest, DeadBandStopsAStillAttitude)
{
    BlockTest::BlockHarness harness(Plugin);
    const CvxMatrixXd still = m({0, 0, 0});
    {
        BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude", "fromConstruction");
        GyroRun gyro{harness, block};
        EXPECT_EQ(gyro.run(100, still), 49);
    }
    {
        // 1.8 degrees a pass, then still: the last moving pass and 49 more.
        BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude", "stopping");
        GyroRun gyro{harness, block};
        EXPECT_EQ(gyro.run(10, m({0, 0, Pi})), 10);
        EXPECT_EQ(gyro.run(100, still), 49);
        // 0.1 degree a pass (half on the first): past 1 degree on the 11th.
        EXPECT_EQ(gyro.firstSent(20, m({0, 0, 10 * Degree})), 11);
    }
    {
        BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude", "noStability");
        block.set("DeadbandStability (samples)", "0");
        GyroRun gyro{harness, block};
        EXPECT_EQ(gyro.run(10, m({0, 0, Pi})), 0);
    }
    {
        // Changing the dead band restarts the count.
        BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude", "restarted");
        GyroRun gyro{harness, block};
        EXPECT_EQ(gyro.run(60, still), 49);
        block.set("AngleDeadband (degrees)", "2");
        EXPECT_EQ(gyro.run(60, still), 49);
    }
}

TEST(SO3AttitudeBlockTest, WeightsFromTheirInput)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude");
    const struct
    {
        const char* name;
        CvxMatrixXd weights;
        const char* acc;
        const char* mag;
        std::size_t logLines;
    } steps[] = {
        {"negativeIgnored", m({-1, 2}), "1", "1", 0},
        {"accepted", m({0, 2}), "0", "2", 0},
        {"threeIgnored", m({3, 4, 5}), "0", "2", 0},
        {"aboveRangeIgnored", m({5, 1001}), "0", "2", 1},
        {"firstAboveRangeIgnored", m({1001, 5}), "0", "2", 2},
        {"largestAccepted", m({1000, 0.5}), "1000", "0.5", 2},
    };
    for (const auto& s : steps)
    {
        block.feed("3a3mWeights", s.weights, 1);
        harness.pass();
        EXPECT_EQ(block.get("AccWeight"), s.acc) << s.name;
        EXPECT_EQ(block.get("MagWeight"), s.mag) << s.name;
        EXPECT_EQ(harness.logTexts().size(), s.logLines) << s.name;
    }
    EXPECT_EQ(harness.logTexts().back(), "[block] 3a3mWeights above 1000 ignored");

    // With the accelerometer weight 0 a tilted accelerometer changes nothing.
    block.feed("3a3mWeights", m({0, 0}), 2);
    block.set("AngleDeadband (degrees)", "0");
    block.feed("3g", m({0, 0, 0}), 3);
    block.feed("3a", m({1, 0, 0}), 3);
    harness.pass();
    EXPECT_TRUE(BlockTest::matricesMatch(m({1, 0, 0, 0}), block.output("attitude")->value));
}

// The kit with "m0" its field, one pass a sample; the sensor may stand at
// start turned by start from the kit's reference.
AgmKitRun::Attitudes so3OnKit(const OrientationTestKit::Trajectory& trajectory,
                              const Eigen::Quaterniond& start = Eigen::Quaterniond::Identity())
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterSO3Attitude");
    block.set("AngleDeadband (degrees)", "0");
    const Eigen::Matrix3d turn = start.toRotationMatrix();
    block.feed("a0", AgmKitRun::row(turn * OrientationTestKit::up()), 0);
    block.feed("m0", AgmKitRun::row(turn * OrientationTestKit::field()), 0);
    AgmKitRun::Attitudes attitudes;
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        block.feed("3g", AgmKitRun::row(s.gyro), s.t);
        block.feed("3a", AgmKitRun::row(s.acc), s.t);
        block.feed("3m", AgmKitRun::row(s.mag), s.t);
        harness.pass();
        const CvxMatrixXd& q = block.output("attitude")->value;
        // Back into the kit's reference frame.
        attitudes.emplace_back(turn.transpose() *
                               Eigen::Quaterniond(q(0), q(1), q(2), q(3)).toRotationMatrix());
    }
    return attitudes;
}

TEST(SO3AttitudeBlockTest, FollowsTheKitTrajectory)
{
    const OrientationTestKit::Trajectory trajectory;
    const AgmKitRun::Errors errors = AgmKitRun::measure(trajectory, so3OnKit(trajectory), 0.5);
    EXPECT_LT(errors.stillMax, 0.5);
    // Twice the 0.27 degrees of a model of the filter on the same trajectory.
    EXPECT_LE(errors.motionRms, 0.54);
}

// A wrong correction sign would move the estimate away instead.
TEST(SO3AttitudeBlockTest, ConvergesFromFarOffOnTheKit)
{
    const OrientationTestKit::Trajectory trajectory = AgmKitRun::noiseFree();
    const Eigen::Quaterniond start(Eigen::AngleAxisd(40 * Degree, Eigen::Vector3d::UnitZ()) *
                                   Eigen::AngleAxisd(30 * Degree, Eigen::Vector3d::UnitX()));
    const AgmKitRun::Attitudes attitudes = so3OnKit(trajectory, start);
    const double initial = trajectory.errorAngle(*attitudes.front(), 0);
    EXPECT_GT(initial, 45 * Degree);
    EXPECT_LT(trajectory.errorAngle(*attitudes.at(2000), 2000), initial / 10);
}

} // namespace
