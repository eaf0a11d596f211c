// The fusion fed with the kit's samples in its own units (a constant
// gyroscope bias added), and the body-frame directions of its quaternions.
#pragma once

#include "OrientationTestKit/Trajectory.h"
#include "spherical_fxp.h"
#include "vltn_quaternion_fxp.h"

#include <Eigen/Geometry>

#include <cmath>
#include <cstdint>

namespace SphericalKit
{

constexpr double one = 1073741824.0;
constexpr double degrees = 180.0 / M_PI;
// The kit's unit field as 50 uT, Q16.
constexpr double FieldUnit = 50 * 65536.0;

// dps
inline Eigen::Vector3d gyroBias()
{
    return Eigen::Vector3d(0.05, -0.03, 0.04);
}

inline int32_t fixed(double v)
{
    return static_cast<int32_t>(std::lround(v));
}

inline void feed(SphericalFxp& fusion, const OrientationTestKit::Sample& s)
{
    int32_t rate[3], acc[3], mag[3];
    for (int i = 0; i < 3; ++i)
    {
        rate[i] = fixed((s.gyro(i) * degrees + gyroBias()(i)) * 536870912.0 / 2000.0);
        acc[i] = fixed(s.acc(i) * 65536.0);
        mag[i] = fixed(s.mag(i) * FieldUnit);
    }
    SphericalFxp_UpdateGyrData(&fusion, rate, 3);
    SphericalFxp_UpdateAccData(&fusion, acc, 3);
    SphericalFxp_UpdateMagData(&fusion, mag, 3, fixed(FieldUnit));
}

// An inertial direction of the fusion's frame (north y, up z) in the body
// frame of q.
inline Eigen::Vector3d bodyOf(const int32_t q[4], const Eigen::Vector3d& inertial)
{
    const int32_t v[3] = {fixed(inertial(0) * one), fixed(inertial(1) * one),
                          fixed(inertial(2) * one)};
    int32_t body[3];
    vltn_math_quat_rotate_ItoB_fxp(q, v, body);
    return Eigen::Vector3d(body[0], body[1], body[2]) / one;
}

inline double angle(const Eigen::Vector3d& a, const Eigen::Vector3d& b)
{
    return std::atan2(a.cross(b).norm(), a.dot(b));
}

// The kit's horizontal north: its field without the vertical part.
inline Eigen::Vector3d kitNorth()
{
    const Eigen::Vector3d up = OrientationTestKit::up(), field = OrientationTestKit::field();
    return (field - field.dot(up) * up).normalized();
}

} // namespace SphericalKit
