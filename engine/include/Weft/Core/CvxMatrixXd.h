// The matrix value most pins carry: a dynamic row-major matrix of doubles.
// Any shape, 0 x 0 included, is a valid value.
#pragma once

#include <Eigen/Core>

typedef Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor> CvxMatrixXd;
