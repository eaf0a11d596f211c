// The spherical-filtering attitude block: pacing by the gyrometer, its
// magnetometer status, reset and step.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "Orientation/AbsoluteAttitudeComputer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

const char* const SphericalPlugin = "WeftPluginOrientationInternal-1.3.1";
const CvxMatrixXd Field = m({0, 0.5, 0.8660254037844});
const CvxMatrixXd Up = m({0, 0, 1});
const CvxMatrixXd Still = m({0, 0, 0});

CvxMatrixXd turnAboutZ(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return matrix(3, 3, {c, -s, 0, s, c, 0, 0, 0, 1});
}

std::vector<BlockTest::Expect> noOutput()
{
    return {none("attitude"), none("3a_terre"), none("3m_terre"),
            none("Rot_Gyro"), none("Fc"),       none("Temp")};
}

TEST(SphericalAttitudeBlockTest, PacedByTheGyrometer)
{
    const CvxMatrixXd level = matrix(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    const std::vector<BlockTest::Case> cases = {
        {"noGyroNoOutput",
         "FilterSphericalFilteringAttitude",
         {},
         {Pass{{{"3a", Up, 1}, {"3m", Field, 1}}, noOutput()}}},
        // The lone gyrometer value is consumed and never integrated.
        {"gyroWithoutAccConsumed",
         "FilterSphericalFilteringAttitude",
         {},
         {Pass{{{"3g", m({0, 0, 10}), 1}, {"3m", Field, 1}}, noOutput()},
          Pass{{{"3g", Still, 2}, {"3a", Up, 2}, {"3m", Field, 2}},
               {{"attitude", level, 2},
                {"3a_terre", m({0, 0, 1, 0, 0, 1}), 2},
                {"3m_terre", m({0, 0.5, 0.8660254037844, 0, 0.5, 0.8660254037844}), 2},
                {"Rot_Gyro", turnAboutZ(0), 2},
                {"Fc", m({0.0001, 0.0001}), 2},
                {"Temp", CvxMatrixXd::Zero(5, 6), 2}}}}},
        {"misshapedInputs",
         "FilterSphericalFilteringAttitude",
         {},
         {Pass{{{"3g", m({0, 0}), 1}, {"3a", Up, 1}, {"3m", Field, 1}}, noOutput()},
          Pass{{{"3g", Still, 2}, {"3a", m({0, 1}), 2}, {"3m", Field, 2}}, noOutput()},
          Pass{{{"3g", Still, 3}, {"3a", Up, 3}, {"3m", m({1}), 3}}, noOutput()}}},
        // Steps of 1 / Frequency whatever the stamps; the mean rate's first
        // step is the rate itself.
        {"stepFromFrequency",
         "FilterSphericalFilteringAttitude",
         {{"Frequency", "50"}},
         {Pass{{{"3g", m({0, 0, 1}), 7}, {"3a", Up, 7}, {"3m", Field, 7}},
               {{"Rot_Gyro", turnAboutZ(0.02), 7}}},
          Pass{{{"3g", m({0, 0, 1}), 7.5}, {"3a", Up, 7.5}, {"3m", Field, 7.5}},
               {{"Rot_Gyro", turnAboutZ(0.04), 7.5}}}}},
        {"stepFromStamps",
         "FilterSphericalFilteringAttitude",
         {{"Use Timestamp", "1"}},
         {Pass{{{"3g", m({0, 0, 1}), 7}, {"3a", Up, 7}, {"3m", Field, 7}},
               {{"Rot_Gyro", turnAboutZ(0.01), 7}}},
          Pass{{{"3g", m({0, 0, 1}), 7.5}, {"3a", Up, 7.5}, {"3m", Field, 7.5}},
               {{"Rot_Gyro", turnAboutZ(0.51), 7.5}}}}},
        {"resetInput",
         "FilterSphericalFilteringAttitude",
         {},
         {Pass{{{"3g", m({0, 0, 1}), 1}, {"3a", Up, 1}, {"3m", Field, 1}},
               {{"Rot_Gyro", turnAboutZ(0.01), 1}}},
          Pass{{{"reset", m({0}), 2}, {"3g", m({0, 0, 1}), 2}, {"3a", Up, 2}, {"3m", Field, 2}},
               {{"Rot_Gyro", turnAboutZ(0.02), 2}}},
          Pass{{{"reset", m({3}), 3}, {"3g", m({0, 0, 1}), 3}, {"3a", Up, 3}, {"3m", Field, 3}},
               {{"Rot_Gyro", turnAboutZ(0.01), 3}}},
          Pass{{{"3g", m({0, 0, 1}), 4}, {"3a", Up, 4}, {"3m", Field, 4}},
               {{"Rot_Gyro", turnAboutZ(0.01), 4}},
               {"Reset"}}}},
    };
    BlockTest::BlockHarness harness(SphericalPlugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-12));
}

TEST(SphericalAttitudeBlockTest, StatusMagFreezesTheField)
{
    BlockTest::BlockHarness harness(SphericalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterSphericalFilteringAttitude");
    block.set("Filter Gain", "1");
    const CvxMatrixXd otherField = m({0.5, 0, 0.8660254037844});
    double time = 0;
    // The filtered field's x after one pass, given the status fed or none.
    auto step = [&](const CvxMatrixXd* status)
    {
        time += 0.01;
        block.feed("3g", Still, time);
        block.feed("3a", Up, time);
        block.feed("3m", otherField, time);
        if (status)
            block.feed("StatusMag", *status, time);
        harness.pass();
        return block.output("3m_terre")->value(0, 0);
    };
    const CvxMatrixXd disturbed = m({1}), almost = m({0.99});
    block.feed("3g", Still, 0);
    block.feed("3a", Up, 0);
    block.feed("3m", Field, 0);
    harness.pass();
    EXPECT_EQ(step(&disturbed), 0.0);
    EXPECT_EQ(step(nullptr), 0.0);
    const double moved = step(&almost);
    EXPECT_GT(moved, 0.0);
    EXPECT_GT(step(nullptr), moved);
}

// The attitude is the frame of up and field seen from the sensor: F R^T in
// row form, F the triad of the reference up and field.
TEST(SphericalAttitudeBlockTest, FollowsTheKitTrajectory)
{
    BlockTest::BlockHarness harness(SphericalPlugin);
    BlockTest::TestedBlock& block = harness.create("FilterSphericalFilteringAttitude");
    const OrientationTestKit::Trajectory trajectory;
    AgmKitRun::Attitudes attitudes = AgmKitRun::run(harness, block, trajectory);
    const Eigen::Vector3d up = OrientationTestKit::up(), field = OrientationTestKit::field();
    Eigen::Matrix<double, 3, 3, Eigen::RowMajor> frame;
    AbsoluteAttitudeComputer().computeTriad(up.data(), field.data(), frame.data());
    for (auto& attitude : attitudes)
    {
        ASSERT_TRUE(attitude.has_value());
        *attitude = frame.transpose() * *attitude;
    }
    const AgmKitRun::Errors errors = AgmKitRun::measure(trajectory, attitudes, 0.5);
    // The first noisy sample seeds the filter, whose cut-off at rest leaves it
    // over tens of seconds (the model: 0.64 degrees at first, 0.55 at 3 s);
    // after the motion the filtered directions hold within 0.5 degrees.
    EXPECT_LT(errors.stillMax, 0.7);
    EXPECT_EQ(errors.lastAbove, 33.0);
    // Twice the 0.1750 degrees of make_spherical_table.py's model.
    EXPECT_LE(errors.motionRms, 0.35);
}

} // namespace
