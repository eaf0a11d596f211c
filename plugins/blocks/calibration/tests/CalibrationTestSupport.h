// What the calibration tests share: the plug-in files and raw samples on an
// exact sphere.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <cmath>

namespace CalibrationTest
{

inline const char* const Plugin = "WeftPluginCalibration-0.1.19";
inline const char* const InternalPlugin = "WeftPluginCalibrationInternal-0.1.19";

// n points spread evenly over the unit sphere (a Fibonacci lattice from
// pole to pole), scaled by radius about centre.
inline CvxMatrixXd spherePoints(int n, double radius, const Eigen::RowVector3d& centre)
{
    CvxMatrixXd points(n, 3);
    const double golden = M_PI * (3.0 - std::sqrt(5.0));
    for (int i = 0; i < n; ++i)
    {
        const double z = n == 1 ? 0.0 : 1.0 - 2.0 * i / (n - 1);
        const double r = std::sqrt(std::max(0.0, 1.0 - z * z));
        const Eigen::RowVector3d u(r * std::cos(golden * i), r * std::sin(golden * i), z);
        points.row(i) = radius * u + centre;
    }
    return points;
}

// The rows of a and then those of b.
inline CvxMatrixXd stacked(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    CvxMatrixXd both(a.rows() + b.rows(), 3);
    both << a, b;
    return both;
}

} // namespace CalibrationTest
