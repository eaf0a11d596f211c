// The fixed-point fusion against the desktop spherical-filtering attitude
// block on the same kit streams (the block gets them as doubles, bias and
// noise included). The two are different algorithms: only their tilts are
// compared once both have converged.
#include "AgmKitRun.h"
#include "BlockTest/BlockHarness.h"
#include "Orientation/AbsoluteAttitudeComputer.h"
#include "SphericalKit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

TEST(FxpAlgoSphericalBackToBack, tiltFollowsTheSphericalFilteringBlock)
{
    const OrientationTestKit::Trajectory trajectory(OrientationTestKit::turnsScenario());
    BlockTest::BlockHarness harness("WeftPluginOrientationInternal-1.3.1");
    BlockTest::TestedBlock& block = harness.create("FilterSphericalFilteringAttitude");
    SphericalFxp fusion;
    SphericalFxp_Init(&fusion);

    // The block's attitude is the frame of the reference up and field seen
    // from the sensor; this frame takes it back to the body-to-reference
    // rotation.
    Eigen::Matrix<double, 3, 3, Eigen::RowMajor> frame;
    const Eigen::Vector3d up = OrientationTestKit::up(), field = OrientationTestKit::field();
    AbsoluteAttitudeComputer().computeTriad(up.data(), field.data(), frame.data());

    const Eigen::Vector3d biasRad = SphericalKit::gyroBias() / SphericalKit::degrees;
    double worst = 0, worstTruth = 0;
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        block.feed("3g", AgmKitRun::row(s.gyro + biasRad), s.t);
        block.feed("3a", AgmKitRun::row(s.acc), s.t);
        block.feed("3m", AgmKitRun::row(s.mag), s.t);
        harness.pass();
        SphericalKit::feed(fusion, s);
        ASSERT_TRUE(block.output("attitude")) << "t " << s.t;
        if (s.t < 10)
            continue;
        const Eigen::Matrix3d rotation = frame.transpose() * AgmKitRun::attitudeOf(block);
        const Eigen::Vector3d blockUp = rotation.transpose() * up;
        const Eigen::Vector3d fixedUp = SphericalKit::bodyOf(fusion.output.game, {0, 0, 1});
        worst = std::max(worst, SphericalKit::angle(blockUp, fixedUp));
        worstTruth = std::max(worstTruth,
                              SphericalKit::angle(blockUp, s.truth.conjugate() * up));
    }
    EXPECT_LT(worst * SphericalKit::degrees, 3.0);
    // The block itself held the true tilt, so the bound above says something.
    EXPECT_LT(worstTruth * SphericalKit::degrees, 3.0);
}

} // namespace
