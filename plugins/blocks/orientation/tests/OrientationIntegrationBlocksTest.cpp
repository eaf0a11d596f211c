// The orientation integration blocks: rate integration into quaternions and
// rotation matrices, the quaternion window filter block and angle unwrapping.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "BlockTest/OracleTable.h"
#include "BlockTest/PassTable.h"
#include "OrientationTestConstants.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <cmath>
#include <limits>

namespace
{

using namespace OrientationTest;

using BlockTest::m;
using BlockTest::matrix;
using BlockTest::none;
using BlockTest::Pass;

CvxMatrixXd column(const CvxMatrixXd& row)
{
    return row.transpose();
}

TEST(OrientationIntegrationTest, QuarterTurnInEitherOrder)
{
    BlockTest::BlockHarness harness(Plugin);
    for (const char* order : {"0", "1"})
    {
        BlockTest::TestedBlock& block = harness.create("FilterOrientationIntegration");
        block.set("order", order);
        for (int i = 0; i <= 100; ++i)
        {
            block.feed("omega_t", m({0, 0, Pi / 2}), i * 0.01);
            harness.pass();
        }
        EXPECT_TRUE(BlockTest::isOutput(block.output("quat_t"), aboutZ(Pi / 2), 1.0,
                                        BlockTest::within(1e-12)))
            << "order " << order;
        harness.destroy(block);
    }
}

TEST(OrientationIntegrationTest, FollowsTheModelForVaryingRates)
{
    BlockTest::BlockHarness harness(Plugin);
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/OrientationIntegration.table",
                                                  "FilterOrientationIntegration");
    ASSERT_EQ(cases.size(), 8u);
    for (const BlockTest::OracleCase& c : cases)
    {
        BlockTest::TestedBlock& block = harness.create("FilterOrientationIntegration");
        block.set("order", std::to_string(static_cast<int>((*c.inputs[0])(0))));
        const CvxMatrixXd& times = *c.inputs[1];
        const CvxMatrixXd& rates = *c.inputs[2];
        const CvxMatrixXd& expected = *c.outputs[0];
        for (Eigen::Index i = 0; i < rates.rows(); ++i)
        {
            block.feed("omega_t", rates.row(i), times(i));
            harness.pass();
            ASSERT_TRUE(BlockTest::isOutput(block.output("quat_t"), expected.row(i), times(i),
                                            BlockTest::within(1e-13)))
                << c.where << " pass " << i + 1;
        }
        harness.destroy(block);
    }
}

TEST(OrientationIntegrationTest, StartAttitudeResetsAndReplacements)
{
    const CvxMatrixXd rate = m({0, 0, 2});
    const CvxMatrixXd identity = m({1, 0, 0, 0});
    // Half a second at 2 rad/s: one radian a pass.
    const std::vector<BlockTest::Case> cases = {
        {"resets",
         "FilterOrientationIntegration",
         {},
         {Pass{{{"omega_t", rate, 1}}, {{"quat_t", identity, 1}}},
          Pass{{{"omega_t", rate, 1.5}}, {{"quat_t", aboutZ(1), 1.5}}},
          Pass{{{"reset", m({0}), 2}, {"omega_t", rate, 2}}, {{"quat_t", aboutZ(2), 2}}},
          Pass{{{"reset", m({NaN}), 2.5}, {"omega_t", rate, 2.5}}, {{"quat_t", identity, 2.5}}},
          Pass{{{"omega_t", rate, 3}}, {{"quat_t", aboutZ(1), 3}}},
          // Held until a pass with a rate.
          Pass{{{"reset", m({-1, 0}), 3.2}}, {none("quat_t")}},
          Pass{{{"omega_t", rate, 3.5}}, {{"quat_t", identity, 3.5}}},
          Pass{{{"omega_t", rate, 4}}, {{"quat_t", identity, 4}}, {"reset"}}}},
        {"startAttitude",
         "FilterOrientationIntegration",
         {},
         {Pass{{{"quat_0", aboutZ(0.3), 0}, {"omega_t", rate, 1}}, {{"quat_t", aboutZ(0.3), 1}}},
          Pass{{{"omega_t", rate, 1.5}}, {{"quat_t", aboutZ(1.3), 1.5}}},
          Pass{{{"omega_t", rate, 2}}, {{"quat_t", aboutZ(0.3), 2}}, {"reset"}},
          Pass{{{"quat_0", column(aboutZ(0.7)), 2}, {"omega_t", rate, 2.5}},
               {{"quat_t", identity, 2.5}},
               {"reset"}},
          Pass{{{"quat_0", m({0, 0, 0, 0}), 3}, {"omega_t", rate, 3}},
               {{"quat_t", identity, 3}},
               {"reset"}},
          Pass{{{"quat_0", 2 * aboutZ(0.5), 3}, {"omega_t", rate, 3.5}},
               {{"quat_t", aboutZ(0.5), 3.5}},
               {"reset"}},
          Pass{{{"quat_0", m({1, 0, 0}), 4}, {"omega_t", rate, 4}},
               {{"quat_t", identity, 4}},
               {"reset"}}}},
        {"replacements",
         "FilterOrientationIntegration",
         {},
         {Pass{{{"omega_t", rate, 1}}, {{"quat_t", identity, 1}}},
          Pass{{{"quat_t-1", aboutZ(0.5), 1}, {"omega_t", rate, 1.5}},
               {{"quat_t", aboutZ(1.5), 1.5}}},
          Pass{{{"omega_t", rate, 2}}, {{"quat_t", aboutZ(2.5), 2}}},
          // A zero quaternion would leave the state NaN until a reset.
          Pass{{{"quat_t-1", m({0, 0, 0, 0}), 2}, {"omega_t", rate, 2.5}},
               {{"quat_t", aboutZ(3.5), 2.5}}},
          Pass{{{"quat_t-1", column(aboutZ(0.5)), 2}, {"omega_t", rate, 3}},
               {{"quat_t", aboutZ(4.5), 3}}},
          // A reset pass leaves it waiting for the next pass.
          Pass{{{"quat_t-1", aboutZ(1), 3}, {"omega_t", rate, 3.5}},
               {{"quat_t", identity, 3.5}},
               {"reset"}},
          Pass{{{"omega_t", rate, 4}}, {{"quat_t", aboutZ(2), 4}}},
          Pass{{{"omega_t", rate, 4.5}}, {{"quat_t", aboutZ(3), 4.5}}}}},
        {"misshapedRates",
         "FilterOrientationIntegration",
         {},
         {Pass{{{"omega_t", m({0, 2}), 1}}, {none("quat_t")}},
          Pass{{{"omega_t", column(rate), 1}}, {none("quat_t")}},
          Pass{{{"omega_t", rate, 1}}, {{"quat_t", identity, 1}}},
          Pass{{{"omega_t", m({0, 0, 2, 0}), 1.5}}, {none("quat_t")}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-14));
}

TEST(OrientationIntegrationTest, TracksTheNoiseFreeKit)
{
    const OrientationTestKit::Trajectory trajectory = AgmKitRun::noiseFree();
    BlockTest::BlockHarness harness(Plugin);
    const struct
    {
        const char* order;
        double bound;
    } orders[] = {{"0", 1e-2}, {"1", 1e-4}};
    for (const auto& o : orders)
    {
        BlockTest::TestedBlock& block = harness.create("FilterOrientationIntegration");
        block.set("order", o.order);
        double worst = 0;
        for (std::size_t i = 0; i < trajectory.samples().size(); ++i)
        {
            const OrientationTestKit::Sample& s = trajectory.samples()[i];
            block.feed("omega_t", m({s.gyro(0), s.gyro(1), s.gyro(2)}), s.t);
            harness.pass();
            const CvxMatrixXd& q = block.output("quat_t")->value;
            const Eigen::Quaterniond estimate(q(0), q(1), q(2), q(3));
            worst = std::max(worst, trajectory.errorAngle(estimate.toRotationMatrix(), i));
        }
        EXPECT_LT(worst, o.bound) << "order " << o.order;
        harness.destroy(block);
    }
}

TEST(OmegaToMatrixTest, RotationOfTheLastStep)
{
    const CvxMatrixXd identity = CvxMatrixXd::Identity(3, 3);
    const CvxMatrixXd quarter = matrix(3, 3, {0, -1, 0, 1, 0, 0, 0, 0, 1});
    const std::vector<BlockTest::Case> cases = {
        {"quarterTurn",
         "FilterOmegaToMatrix",
         {},
         {Pass{{{"omega", m({0, 0, 1}), 0}}, {{"RotationMatrix", identity, 0}}},
          Pass{{{"omega", m({0, 0, 1}), Pi / 2}}, {{"RotationMatrix", quarter, Pi / 2}}},
          Pass{{{"omega", m({0, 0, 1}), Pi}}, {{"RotationMatrix", identity, Pi}}, {"Clear"}},
          Pass{{{"omega", m({0, 0, 1}), 1.5 * Pi}}, {{"RotationMatrix", quarter, 1.5 * Pi}}}}},
        // At |w| = 1e-9 the first-order step: over 1e9 s not a rotation.
        {"smallRate",
         "FilterOmegaToMatrix",
         {},
         {Pass{{{"omega", m({0, 0, 1e-9}), 0}}, {{"RotationMatrix", identity, 0}}},
          Pass{{{"omega", m({0, 0, 1e-9}), 1e9}},
               {{"RotationMatrix", matrix(3, 3, {1, -1, 0, 1, 1, 0, 0, 0, 1}), 1e9}}},
          Pass{{{"omega", m({0, 0, 0}), 2e9}}, {{"RotationMatrix", identity, 2e9}}}}},
        {"misshaped",
         "FilterOmegaToMatrix",
         {},
         {Pass{{{"omega", column(m({0, 0, 1})), 0}}, {none("RotationMatrix")}},
          Pass{{{"omega", m({0, 1}), 1}}, {none("RotationMatrix")}},
          Pass{{{"omega", m({1, 0, 0}), 2}}, {{"RotationMatrix", identity, 2}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-15));
}

TEST(QuaternionFilterBlockTest, FiltersOverTheAlphasWindow)
{
    const CvxMatrixXd zero = m({0, 0, 0, 0});
    const std::vector<BlockTest::Case> cases = {
        {"defaults",
         "FilterQuaternionFilter",
         {},
         {Pass{{{"in", aboutZ(0), 1}}, {{"out", aboutZ(0), 1}}},
          Pass{{{"in", aboutZ(0.1), 2}}, {{"out", aboutZ(0.1), 2}}},
          Pass{{{"in", aboutZ(0.1), 3}}, {{"out", aboutZ(0.075), 3}}},
          Pass{{{"in", aboutZ(0.1), 4}}, {{"out", aboutZ(0.1), 4}}}}},
        // Zeros are consumed and stay out of the window.
        {"zeroQuaternion",
         "FilterQuaternionFilter",
         {},
         {Pass{{{"in", aboutZ(0), 1}}, {{"out", aboutZ(0), 1}}},
          Pass{{{"in", zero, 2}}, {none("out")}},
          Pass{{{"in", column(aboutZ(0.1)), 3}}, {{"out", aboutZ(0.1), 3}}},
          Pass{{{"in", aboutZ(0.1), 4}}, {{"out", aboutZ(0.075), 4}}},
          Pass{{{"in", m({1, 0, 0}), 5}}, {none("out")}}}},
        // Weights (-0.5, 0): 0.3 + 0.5 (0 - 0.1).
        {"columnOfAlphas",
         "FilterQuaternionFilter",
         {{"alphas", "3 1 0.5 0.5 0"}},
         {Pass{{{"in", aboutZ(0), 1}}, {{"out", aboutZ(0), 1}}},
          Pass{{{"in", aboutZ(0.1), 2}}, {{"out", aboutZ(0.1), 2}}},
          Pass{{{"in", aboutZ(0.3), 3}}, {{"out", aboutZ(0.25), 3}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-15));
}

TEST(QuaternionFilterBlockTest, AlphasAreCheckedAndRestartTheWindow)
{
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::TestedBlock& block = harness.create("FilterQuaternionFilter");
    for (int i = 0; i < 3; ++i)
    {
        block.feed("in", aboutZ(0.1 * i), i);
        harness.pass();
    }
    const std::string defaults = "1 3 0.25 0.5 0.25";
    EXPECT_EQ(block.get("alphas"), defaults);
    BlockTest::expectFailure([&] { block.set("alphas", "1 2 0.5 0.5"); }, "Bad data format",
                             "Need at least 3 coefficients");
    BlockTest::expectFailure([&] { block.set("alphas", "1 4 0.25 0.25 0.25 0.25"); },
                             "Bad data format", "Need an odd number of coefficients");
    EXPECT_EQ(block.get("alphas"), defaults);
    // Refused sets keep the window full.
    block.feed("in", aboutZ(0.3), 3);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), aboutZ(0.3), 3, BlockTest::within(1e-15)));

    block.set("alphas", "1 5 0.2 0.2 0.2 0.2 0.2");
    for (int i = 0; i < 4; ++i)
    {
        block.feed("in", aboutZ(0.1 * i * i), i);
        harness.pass();
        EXPECT_TRUE(BlockTest::isOutput(block.output("out"), aboutZ(0.1 * i * i), i,
                                        BlockTest::within(1e-15)))
            << "pass-through " << i;
    }
    // Angles 0, 0.1, 0.4, 0.9, 1.6 about the middle 0.4: 1.6 + 0.2 (3.0 - 5 * 0.4).
    block.feed("in", aboutZ(1.6), 4);
    harness.pass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), aboutZ(1.8), 4, BlockTest::within(1e-14)));
}

TEST(CumulAnglesTest, UnwrapsElementByElement)
{
    const double twoPi = 2 * Pi;
    const std::vector<BlockTest::Case> cases = {
        {"unwrap",
         "FilterCumulAngles",
         {},
         {Pass{{{"in", m({3.0}), 1}}, {{"out", m({3.0}), 1}}},
          Pass{{{"in", m({-3.0}), 2}}, {{"out", m({-3.0 + twoPi}), 2}}},
          Pass{{{"in", m({3.1}), 3}}, {{"out", m({3.1}), 3}}},
          Pass{{{"in", m({4.0}), 4}}, {{"out", m({4.0 - twoPi}), 4}}, {"reset"}},
          Pass{{{"reset", m({0}), 5}, {"in", m({3.0}), 5}}, {{"out", m({3.0 - twoPi}), 5}}},
          // Half-way goes to the lower value.
          Pass{{{"reset", m({NaN}), 6}, {"in", m({Pi}), 6}}, {{"out", m({-Pi}), 6}}},
          Pass{{{"reset", m({1}), 7}}, {none("out")}},
          Pass{{{"in", m({3.0}), 8}}, {{"out", m({3.0}), 8}}}}},
        {"shapes",
         "FilterCumulAngles",
         {},
         {Pass{{{"in", m({3.0}), 1}}, {{"out", m({3.0}), 1}}},
          Pass{{{"in", m({4.0, -4.0}), 2}}, {{"out", m({4.0 - twoPi, -4.0 + twoPi}), 2}}},
          Pass{{{"in", matrix(2, 2, {3.0, -3.0, 7.0, 0.5}), 3}},
               {{"out", matrix(2, 2, {3.0, -3.0, 7.0 - twoPi, 0.5}), 3}}},
          Pass{{{"in", matrix(2, 2, {-3.0, 3.0, 0.0, 0.5 + twoPi}), 4}},
               {{"out", matrix(2, 2, {-3.0 + twoPi, 3.0 - twoPi, 0.0, 0.5}), 4}}},
          Pass{{{"in", BlockTest::Empty, 5}}, {{"out", BlockTest::Empty, 5}}}}},
    };
    BlockTest::BlockHarness harness(Plugin);
    BlockTest::runCases(harness, cases, BlockTest::within(1e-14));
}

} // namespace
