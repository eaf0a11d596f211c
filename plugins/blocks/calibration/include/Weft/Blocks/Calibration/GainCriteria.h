// The criteria the gain and offset searches minimise over a whole recording
// (one row per sample, time in the first column of time). Each scales the
// gyroscope columns by gains (and removes offsets from the accelerometer) on
// the fly, so that an evaluation allocates nothing. Fewer than 100 rows give
// 1e99.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Eigen/Core>

namespace Weft
{
namespace Blocks
{

// The spread of the magnetometer rows rotated back into the frame of the
// first row of their segment; a gap of 0.1 s or more starts a segment.
double
magnetometerSpreadCriterion(const CvxMatrixXd& mag, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time,
                            const Eigen::RowVector3d& gyroGains = Eigen::RowVector3d::Ones());

// Minus the trace of the product of all row rotations.
double closedPathCriterion(const CvxMatrixXd& gyro, const CvxMatrixXd& time,
                           const Eigen::RowVector3d& gyroGains = Eigen::RowVector3d::Ones());

// How far the mean of the accelerometer rows, rotated back into the first
// frame, is from norm 1.
double gravityNormCriterion(const CvxMatrixXd& acc, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time,
                            const Eigen::RowVector3d& gyroGains = Eigen::RowVector3d::Ones(),
                            const Eigen::RowVector3d& accOffsets = Eigen::RowVector3d::Zero());

} // namespace Blocks
} // namespace Weft
