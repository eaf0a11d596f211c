// The fusion on the kit's synthetic trajectory: still, slow turns, fast
// turns, still, with seeded noise and a constant gyroscope bias, at 100 Hz.
#include "OrientationTestKit/Trajectory.h"
#include "orientation_utils_fxp.h"
#include "spherical_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <gtest/gtest.h>

#include <Eigen/Geometry>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double one = 1073741824.0;
constexpr double degrees = 180.0 / M_PI;
constexpr double FieldUnit = 50 * 65536.0; // 50 uT in Q16

Eigen::Vector3d scenarioRate(double t)
{
    // The kit's motion shifted to start at 8 s and end at 38 s, four times
    // faster from 24 s on.
    const double faster = 1 + 3 * std::clamp(t - 23.0, 0.0, 1.0);
    return faster * OrientationTestKit::motionRate(t - 5.0);
}

OrientationTestKit::Trajectory scenario()
{
    OrientationTestKit::Options options;
    options.rate = scenarioRate;
    return OrientationTestKit::Trajectory(options);
}

int32_t fixed(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

Eigen::Vector3d bodyOf(const int32_t q[4], const Eigen::Vector3d& inertial)
{
    const int32_t v[3] = {fixed(inertial(0) * one), fixed(inertial(1) * one),
                          fixed(inertial(2) * one)};
    int32_t body[3];
    vltn_math_quat_rotate_ItoB_fxp(q, v, body);
    return Eigen::Vector3d(body[0], body[1], body[2]) / one;
}

double angle(const Eigen::Vector3d& a, const Eigen::Vector3d& b)
{
    return std::atan2(a.cross(b).norm(), a.dot(b));
}

TEST(FxpAlgoSphericalKit, followsTheTrajectoryAndHoldsTheFrameOffsetWhileStill)
{
    const OrientationTestKit::Trajectory trajectory = scenario();
    const Eigen::Vector3d bias(0.05, -0.03, 0.04); // dps
    const Eigen::Vector3d up = OrientationTestKit::up();
    const Eigen::Vector3d field = OrientationTestKit::field();
    const Eigen::Vector3d kitNorth = (field - field.dot(up) * up).normalized();
    SphericalFxp fusion;
    SphericalFxp_Init(&fusion);
    // Stillness bounds above the wander of the kit's still means.
    SphericalFxp_SetCustomParamAcc(&fusion.params, 10000, 6710886, 20, 32768, 5);
    SphericalFxp_SetCustomParamMag(&fusion.params, 10000, 6710886, 20, 0x10000, 0x40000000, 2,
                                   5000000, 5000, -1, -1, -1);
    double gameTilt = 0, fullHeading = 0, geomagneticHeading = 0, firstHeld = -1, releasedAt = -1,
           heldAgainAt = -1;
    for (const OrientationTestKit::Sample& s : trajectory.samples())
    {
        int32_t rate[3], acc[3], mag[3];
        for (int i = 0; i < 3; ++i)
        {
            rate[i] = fixed((s.gyro(i) * degrees + bias(i)) * 536870912.0 / 2000.0);
            acc[i] = fixed(s.acc(i) * 65536.0);
            mag[i] = fixed(s.mag(i) * FieldUnit);
        }
        SphericalFxp_UpdateGyrData(&fusion, rate, 3);
        SphericalFxp_UpdateAccData(&fusion, acc, 3);
        SphericalFxp_UpdateMagData(&fusion, mag, 3, fixed(FieldUnit));

        const bool held = fusion.state.word[SPH_FRAME_OFFSET_HELD] != 0;
        if (held && firstHeld < 0)
            firstHeld = s.t;
        if (!held && firstHeld >= 0 && releasedAt < 0)
            releasedAt = s.t;
        if (held && releasedAt >= 0 && heldAgainAt < 0)
            heldAgainAt = s.t;
        if (s.t < 10)
            continue;
        // Body-frame up and north of the truth against those of each output.
        const Eigen::Vector3d trueUp = s.truth.conjugate() * up;
        const Eigen::Vector3d trueNorth = s.truth.conjugate() * kitNorth;
        const Eigen::Vector3d inertialNorth(0, 1, 0), inertialUp(0, 0, 1);
        gameTilt = std::max(gameTilt, angle(bodyOf(fusion.output.game, inertialUp), trueUp));
        fullHeading =
            std::max(fullHeading, angle(bodyOf(fusion.output.full, inertialNorth), trueNorth));
        // The means lag the turns: the geomagnetic orientation is checked once
        // they have settled after the motion.
        if (s.t >= 39)
            geomagneticHeading =
                std::max(geomagneticHeading,
                         angle(bodyOf(fusion.output.geomagnetic, inertialNorth), trueNorth));
    }
    EXPECT_LT(gameTilt * degrees, 3.0);
    EXPECT_LT(fullHeading * degrees, 5.0);
    EXPECT_LT(geomagneticHeading * degrees, 5.0);
    // Taken after the stillness time of the first still part, released when
    // the turns start at 8 s, taken again in the last still part.
    EXPECT_GE(firstHeld, 5.0);
    EXPECT_LT(firstHeld, 8.0);
    EXPECT_GE(releasedAt, 8.0);
    EXPECT_LT(releasedAt, 9.0);
    EXPECT_GE(heldAgainAt, 43.0);
}

} // namespace
