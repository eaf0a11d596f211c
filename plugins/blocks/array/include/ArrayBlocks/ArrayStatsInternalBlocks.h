// The block types of the internal array statistics plug-in that are leaves
// of templates: element-wise extremes of two arrays, whole-array sums, the
// coefficient visitors, and extremes and sums along rows or columns.
#pragma once

#include "ArrayBlocks/FilterCoefVisitorOpBase.h"
#include "ArrayBlocks/StatsOperators.h"
#include "Weft/Blocks/FunctorBlocks.h"

namespace ArrayBlocks
{

namespace ei = Eigen::internal;

// b when a < b (minimum: when b < a), else a: ties and NaN give a.
WEFT_FUNCTOR_BLOCK(FilterCWiseMax, FilterBinaryOpBase<ei::scalar_max_op<double, double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseMin, FilterBinaryOpBase<ei::scalar_min_op<double, double>>)
WEFT_FUNCTOR_BLOCK(FilterArraySum, FilterScalarResMatOpBase<cvx_mat_sum<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSum, FilterScalarResMatOpBase<cvx_mat_sum<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayExtrema,
                   FilterCoefVisitorOpBase<ei::extrema_coeff_visitor<CvxMatrixXd>>)
// The plain visitors: a strict comparison, no NaN handling of their own.
WEFT_FUNCTOR_BLOCK(
    FilterArrayMax,
    FilterCoefVisitorOpBase<ei::max_coeff_visitor<CvxMatrixXd, Eigen::PropagateFast>>)
WEFT_FUNCTOR_BLOCK(
    FilterArrayMin,
    FilterCoefVisitorOpBase<ei::min_coeff_visitor<CvxMatrixXd, Eigen::PropagateFast>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseMax, FilterMatResMatOpBase<cvx_col_max<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseMin, FilterMatResMatOpBase<cvx_col_min<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseSum, FilterMatResMatOpBase<cvx_col_sum<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseMax, FilterMatResMatOpBase<cvx_row_max<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseMin, FilterMatResMatOpBase<cvx_row_min<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseSum, FilterMatResMatOpBase<cvx_row_sum<double>>)

} // namespace ArrayBlocks
