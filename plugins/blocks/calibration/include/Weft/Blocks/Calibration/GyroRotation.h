// Rotations from gyroscope rows (one row per sample, time stamps in a column):
// the increment of one row, their product over a batch, and samples expressed
// in the frame of a batch's first row.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Eigen/Core>

namespace Weft
{
namespace Blocks
{

// The rotation by |w| dt about w; the first-order form for |w| <= 1e-9.
Eigen::Matrix3d rotationFromAngularRate(const Eigen::RowVector3d& rate, double dt);

// The product of the row rotations, identity for no row. gyro has three
// columns and time at least as many rows; its first column is read.
Eigen::Matrix3d integrateRotation(const CvxMatrixXd& gyro, const CvxMatrixXd& time);

// Row i of samples times the transposed product of the rotations of rows 0
// to i. The three matrices have the same number of rows.
CvxMatrixXd unrotateSamples(const CvxMatrixXd& samples, const CvxMatrixXd& gyro,
                            const CvxMatrixXd& time);

} // namespace Blocks
} // namespace Weft
