// Operators of the array statistics blocks: each takes a whole, non-empty
// array and returns its result. Sums run in storage order from the first
// element; variances are taken around the mean, so that a large common offset
// does not cancel the spread away, and are never below 0.
#pragma once

#include "ArrayBlocks/BlockOps.h"
#include "ArrayBlocks/Reductions.h"
#include "Weft/Core/CvxMatrixXd.h"

namespace ArrayBlocks
{

// Population variance of count values, stride apart.
double centredVariance(const double* first, Eigen::Index count, Eigen::Index stride);
// Population covariance of two sequences of count values, in storage order.
double centredCovariance(const double* a, const double* b, Eigen::Index count);
// Population variances along each row (m x 1) or down each column (1 x n).
CvxMatrixXd rowVariances(const CvxMatrixXd& x);
CvxMatrixXd colVariances(const CvxMatrixXd& x);
CvxMatrixXd rowCumulativeSums(const CvxMatrixXd& x);
CvxMatrixXd colCumulativeSums(const CvxMatrixXd& x);
// Xc' Xc for X with its column means subtracted (n x n).
CvxMatrixXd centredCrossProduct(const CvxMatrixXd& x);

#define ARRAY_STATS_OP(NAME, EXPRESSION)                                                           \
    template <typename T> struct NAME                                                              \
    {                                                                                              \
        CvxMatrixXd operator()(const CvxMatrixXd& x) const { return EXPRESSION; }                  \
    };

ARRAY_STATS_OP(cvx_col_max, foldCols<Op::Max>(x))
ARRAY_STATS_OP(cvx_col_min, foldCols<Op::Min>(x))
ARRAY_STATS_OP(cvx_col_sum, foldCols<Op::Sum>(x))
ARRAY_STATS_OP(cvx_row_max, foldRows<Op::Max>(x))
ARRAY_STATS_OP(cvx_row_min, foldRows<Op::Min>(x))
ARRAY_STATS_OP(cvx_row_sum, foldRows<Op::Sum>(x))
ARRAY_STATS_OP(cvx_col_cum_sum, colCumulativeSums(x))
ARRAY_STATS_OP(cvx_row_cum_sum, rowCumulativeSums(x))
ARRAY_STATS_OP(cvx_col_mean, foldCols<Op::Sum>(x) / double(x.rows()))
ARRAY_STATS_OP(cvx_row_mean, foldRows<Op::Sum>(x) / double(x.cols()))
ARRAY_STATS_OP(cvx_col_variance, colVariances(x))
ARRAY_STATS_OP(cvx_row_variance, rowVariances(x))
ARRAY_STATS_OP(cvx_col_stdev, colVariances(x).cwiseSqrt())
ARRAY_STATS_OP(cvx_row_stdev, rowVariances(x).cwiseSqrt())

#undef ARRAY_STATS_OP

// The sum of all elements, as a number.
template <typename T> struct cvx_mat_sum
{
    T operator()(const CvxMatrixXd& x) const { return foldAll<Op::Sum>(x); }
};

} // namespace ArrayBlocks
