// What the orientation block tests share: the plug-in they load and the
// constants their cases are written in.
#pragma once

#include "BlockTest/PassTable.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <Eigen/Geometry>

#include <cmath>
#include <limits>

namespace OrientationTest
{

inline const char* const Plugin = "WeftPluginOrientationInternal-1.3.1";
inline const double Pi = std::acos(-1.0);
inline const double Degree = Pi / 180;
inline const double NaN = std::numeric_limits<double>::quiet_NaN();
inline const CvxMatrixXd Identity = CvxMatrixXd::Identity(3, 3);
// A gyroscope at rest.
inline const CvxMatrixXd NoRate = BlockTest::m({0, 0, 0});

// The rotation by angle about axis.
inline CvxMatrixXd rotation(double angle, Eigen::Vector3d axis)
{
    return Eigen::AngleAxisd(angle, axis.normalized()).toRotationMatrix();
}

// The unit quaternion (w, x, y, z) of a turn by angle about z, as a row.
inline CvxMatrixXd aboutZ(double angle)
{
    return BlockTest::m({std::cos(angle / 2), 0, 0, std::sin(angle / 2)});
}

} // namespace OrientationTest
