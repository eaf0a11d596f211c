// The block types of the public array statistics plug-in that are leaves of
// a template: cumulative sums, means, variances and standard deviations along
// rows or columns.
#pragma once

#include "ArrayBlocks/StatsOperators.h"
#include "Weft/Blocks/FunctorBlocks.h"

namespace ArrayBlocks
{

WEFT_FUNCTOR_BLOCK(FilterColWiseCumSum, FilterMatResMatOpBase<cvx_col_cum_sum<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseMean, FilterMatResMatOpBase<cvx_col_mean<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseStdev, FilterMatResMatOpBase<cvx_col_stdev<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseVariance, FilterMatResMatOpBase<cvx_col_variance<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseCumSum, FilterMatResMatOpBase<cvx_row_cum_sum<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseMean, FilterMatResMatOpBase<cvx_row_mean<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseStdev, FilterMatResMatOpBase<cvx_row_stdev<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseVariance, FilterMatResMatOpBase<cvx_row_variance<double>>)

} // namespace ArrayBlocks
