// The triad-gyro attitude block: its initialisation window, resets, shapes,
// the absolute frame, its flush order and its accuracy on the kit.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PassTable.h"
#include "BlockTest/PushOrderProbe.h"
#include "OrientationTestConstants.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <gtest/gtest.h>

namespace
{

using namespace OrientationTest;

using BlockTest::Feed;
using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Now;
using BlockTest::Pass;

const char* const TriadType = "FilterAGMTriad_gyro";
const CvxMatrixXd Unit = matrix(4, 1, {1, 0, 0, 0});
const CvxMatrixXd ZeroColumn = CvxMatrixXd::Zero(3, 1);
// Neither along the sensor's axes nor perpendicular to each other.
const CvxMatrixXd A = m({0.1, -0.2, 0.97});
const CvxMatrixXd M = m({0.4, 0.2, -0.8});

std::vector<Feed> sensors(double t, const CvxMatrixXd& a = A, const CvxMatrixXd& mag = M,
                          const CvxMatrixXd& w = NoRate)
{
    return {{"3g", w, t}, {"3a", a, t}, {"3m", mag, t}};
}

std::vector<Feed> withReset(double t, double reset)
{
    std::vector<Feed> feeds = sensors(t);
    feeds.push_back({"reset", m({reset}), t});
    return feeds;
}

const std::vector<BlockTest::Expect> NoOutputs = {none("attitude"), none("attitudeQ"),
                                                  none("Acceleration Propre"),
                                                  none("Perturbation Magnetique")};
// The identity; residuals unchecked (the closing pass has its own).
const std::vector<BlockTest::Expect> Closing = {{"attitude", Identity, Now},
                                                {"attitudeQ", Unit, Now}};

std::vector<BlockTest::Expect> still(const CvxMatrixXd& accResidual = ZeroColumn,
                                     const CvxMatrixXd& magResidual = ZeroColumn)
{
    return {{"attitude", Identity, Now},
            {"attitudeQ", Unit, Now},
            {"Acceleration Propre", accResidual, Now},
            {"Perturbation Magnetique", magResidual, Now}};
}

TEST(TriadGyroTest, WindowResetsAndShapes)
{
    const CvxMatrixXd up = m({0, 0, 2}), north = m({3, 0, 0});
    const std::vector<BlockTest::Case> cases = {
        {"stillRelative",
         TriadType,
         {},
         {Pass{sensors(0), NoOutputs}, Pass{sensors(0.1), NoOutputs}, Pass{sensors(0.2), Closing},
          Pass{sensors(0.3), still()}, Pass{sensors(0.4), still()}}},
        {"resetValues",
         TriadType,
         {},
         {Pass{sensors(0), NoOutputs}, Pass{sensors(0.2), Closing},
          Pass{withReset(0.3, 0.5), still()}, Pass{withReset(0.4, 2.0), still()},
          // Taken without sensor data: the next sensors open a window.
          Pass{{{"reset", m({1.0}), 0.45}}, NoOutputs}, Pass{sensors(0.5), NoOutputs},
          Pass{sensors(0.6), NoOutputs}, Pass{sensors(0.75), Closing},
          Pass{sensors(0.8), NoOutputs, {"Ref"}}, Pass{sensors(1.05), Closing},
          Pass{sensors(1.1), still()},
          // Not a one-valued first element.
          Pass{{{"reset", matrix(0, 1, {}), 1.15}}, NoOutputs}, Pass{sensors(1.2), still()}}},
        {"initTimeZero",
         TriadType,
         {{"Init time", "0"}},
         {Pass{sensors(0, up, north), still()}, Pass{sensors(0.01, up, north), still()}}},
        // Means (0, 0, 3) and (2, 0, 0); the closing sample is not in them.
        {"meanOfFourSamples",
         TriadType,
         {{"Init time", "0.4"}},
         {Pass{sensors(0, m({0, 0, 1}), m({1, 0, 0})), NoOutputs},
          Pass{sensors(0.1, m({0, 0, 2}), m({2, 0, 0})), NoOutputs},
          Pass{sensors(0.2, m({0, 0, 3}), m({3, 0, 0})), NoOutputs},
          Pass{sensors(0.3, m({0, 0, 6}), m({2, 0, 0})), NoOutputs},
          Pass{sensors(0.4, m({0, 0, 5}), m({4, 0, 0})),
               still(matrix(3, 1, {0, 0, -2}), matrix(3, 1, {-2, 0, 0}))}}},
        // One row of three, or more columns in one row; rejected values are
        // consumed and leave the window's count alone.
        {"shapes",
         TriadType,
         {{"Init time", "0"}},
         {Pass{sensors(0, A.transpose()), NoOutputs},
          Pass{sensors(0.1, A, m({0.4, 0.2})), NoOutputs},
          Pass{sensors(0.2, A, M, NoRate.transpose()), NoOutputs},
          Pass{sensors(0.3, matrix(0, 3, {})), NoOutputs}, Pass{sensors(0.4, up, north), still()},
          Pass{sensors(0.5, matrix(2, 3, {0, 0, 2, 7, 7, 7}), m({3, 0, 0, 9})), still()}}},
        {"toggledAbsoluteReference",
         TriadType,
         {},
         {Pass{sensors(0), NoOutputs}, Pass{sensors(0.2), Closing},
          Pass{sensors(0.3), NoOutputs, {}, {{"Absolute Reference", "1"}}},
          Pass{sensors(0.4), NoOutputs}, Pass{sensors(0.5), Closing},
          Pass{sensors(0.6), NoOutputs, {}, {{"Absolute Reference", "0"}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-12));
}

TEST(TriadGyroTest, AbsoluteReferenceFromTheWindowsAngle)
{
    // d = -0.866 over the squared norms (1 and 0.999956): h_ref = (0.5, 0, -0.866)
    // to 1e-4, so the residuals of a sensor already in that frame vanish.
    const CvxMatrixXd g = m({0, 0, 1}), h = m({0.5, 0, -0.866});
    const std::vector<BlockTest::Case> cases = {
        {"absolute",
         TriadType,
         {{"Absolute Reference", "1"}},
         {Pass{sensors(0, g, h), NoOutputs}, Pass{sensors(0.1, g, h), NoOutputs},
          Pass{sensors(0.2, g, h), still()}, Pass{sensors(0.3, g, h), still()}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-4));
}

TEST(TriadGyroTest, FlushesResidualsThenAttitudes)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(TriadType);
    block.set("Init time", "0");
    std::vector<std::string> pushes;
    const std::vector<std::string> outputs = {"attitude", "attitudeQ", "Acceleration Propre",
                                              "Perturbation Magnetique"};
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const std::string& output : outputs)
    {
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(output, pushes));
        block.filter().getOutputPin(output).addTarget(*probes.back());
    }
    for (const Feed& feed : sensors(0))
        block.feed(feed.pin, feed.value, feed.time);
    harness.pass();
    EXPECT_EQ(pushes, (std::vector<std::string>{"Acceleration Propre", "Perturbation Magnetique",
                                                "attitudeQ", "attitude"}));
    for (std::size_t i = 0; i < outputs.size(); ++i)
        block.filter().getOutputPin(outputs[i]).removeTarget(*probes[i]);
}

AgmKitRun::Attitudes triadGyroOnKit(const OrientationTestKit::Trajectory& trajectory)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create(TriadType);
    return AgmKitRun::run(harness, block, trajectory);
}

TEST(TriadGyroTest, FollowsTheKitTrajectory)
{
    const OrientationTestKit::Trajectory trajectory;
    const AgmKitRun::Attitudes attitudes = triadGyroOnKit(trajectory);
    // The window closes on the sample at 0.2 s, the reference frame.
    ASSERT_FALSE(attitudes[19].has_value());
    ASSERT_TRUE(attitudes[20].has_value());
    EXPECT_TRUE(attitudes[20]->isApprox(Eigen::Matrix3d::Identity(), 1e-12));
    double stillMax = 0;
    for (std::size_t i = 20; trajectory.samples()[i].t < 3.0; ++i)
        stillMax = std::max(stillMax, trajectory.errorAngle(*attitudes[i], i, 20));
    EXPECT_LT(stillMax * 180 / 3.141592653589793, 0.5);
    // Twice the 0.36 degrees of a model of the block on the same trajectory.
    EXPECT_LE(AgmKitRun::measure(trajectory, attitudes, 0.5).motionRms, 0.72);
}

// After the motion the blend pulls the gyro's drift back; with noise the
// still attitude settles within the window's own noise instead.
TEST(TriadGyroTest, ConvergesAfterTheMotionOnTheNoiseFreeKit)
{
    const OrientationTestKit::Trajectory trajectory = AgmKitRun::noiseFree();
    const AgmKitRun::Attitudes attitudes = triadGyroOnKit(trajectory);
    const std::size_t stopped = 3400, last = attitudes.size() - 1;
    const double atStop = trajectory.errorAngle(*attitudes[stopped], stopped, 20);
    const double atEnd = trajectory.errorAngle(*attitudes[last], last, 20);
    EXPECT_GT(atStop, 5 * atEnd);
    EXPECT_LT(atEnd * 180 / 3.141592653589793, 0.01);
}

} // namespace
