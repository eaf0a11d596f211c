// The trajectory kit itself: its integration against a closed form, and the
// readings it derives from the truth.
#include "OrientationTestKit/Trajectory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// Checks generated trajectories against values that can be computed independently. A constant rate
// must give one turn of rate times time about a fixed axis, noise-free readings must turn back
// onto the world vectors, and noise must depend on the seed. Noise is switched off wherever
// readings are compared with the truth.
TEST(OrientationTestKitTest, aConstantRateIntegratesToTheClosedForm)
{
    const Eigen::Vector3d rate(0.3, -0.2, 0.5);
    OrientationTestKit::Options options;
    options.noise = false;
    options.rate = [&](double) { return rate; };
    const OrientationTestKit::Trajectory trajectory(options);
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        const Eigen::Quaterniond closed(Eigen::AngleAxisd(rate.norm() * s.t, rate.normalized()));
        ASSERT_LT(OrientationTestKit::errorAngle(closed, s.truth), 1e-9) << s.t;
    }
    EXPECT_DOUBLE_EQ(trajectory.samples().back().t, 60.0);
}

TEST(OrientationTestKitTest, readingsFollowTheTruthAndTheStillPeriods)
{
    OrientationTestKit::Options options;
    options.noise = false;
    const OrientationTestKit::Trajectory trajectory(options);
    const auto& samples = trajectory.samples();
    // 60 s in steps of 0.01 s, with both end points counted.
    ASSERT_EQ(samples.size(), 6001u);
    for (const OrientationTestKit::Sample& s : samples)
    {
        // The truth turns body vectors into the world frame, so it must carry each reading back to
        // its fixed vector.
        const Eigen::Matrix3d r = s.truth.toRotationMatrix();
        EXPECT_LT((r * s.acc - OrientationTestKit::up()).norm(), 1e-12);
        EXPECT_LT((r * s.mag - OrientationTestKit::field()).norm(), 1e-12);
        EXPECT_EQ(s.still, s.t <= 3.0 || s.t >= 33.0) << s.t;
        EXPECT_EQ(s.gyro, OrientationTestKit::motionRate(s.t));
    }
    EXPECT_NEAR(OrientationTestKit::field().z(), -std::sin(3.141592653589793 / 3), 1e-15);
    EXPECT_LT(trajectory.errorAngle(samples[1000].truth.toRotationMatrix(), 1000), 1e-15);
    // Measured relative to sample 1000 itself, the true attitude is the identity.
    EXPECT_LT(trajectory.errorAngle(Eigen::Matrix3d::Identity(), 1000, 1000), 1e-15);
}

TEST(OrientationTestKitTest, noiseIsSeeded)
{
    OrientationTestKit::Options options;
    options.duration = 1.0;
    const OrientationTestKit::Trajectory a(options), b(options);
    options.seed = 2;
    const OrientationTestKit::Trajectory c(options);
    EXPECT_EQ(a.samples()[50].acc, b.samples()[50].acc);
    EXPECT_NE(a.samples()[50].acc, c.samples()[50].acc);
    // Sample 50 lies in the first still period, before any turn, so only noise separates it from
    // up.
    EXPECT_NEAR((a.samples()[50].acc - OrientationTestKit::up()).norm(), 0.0, 0.1);
}

} // namespace
