// The block types of the public array maths plug-in that are leaves of the
// functor templates: one-input functions and the norm of a whole array.
#pragma once

#include "ArrayBlocks/CvxOperators.h"
#include "Weft/Blocks/FunctorBlocks.h"

#include <cmath>

namespace ArrayBlocks
{

namespace ei = Eigen::internal;

// Frobenius norm, the squares summed in storage order.
template <typename T> struct cvx_arr_norm
{
    T operator()(const CvxMatrixXd& x) const
    {
        T sum = 0;
        for (Eigen::Index i = 0, n = x.size(); i < n; ++i)
            sum += x.data()[i] * x.data()[i];
        return std::sqrt(sum);
    }
};

WEFT_FUNCTOR_BLOCK(FilterCWiseCube, FilterUnaryOpBase<ei::scalar_cube_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseDegToRad, FilterUnaryOpBase<cvx_unary_std_op<cvx_deg_to_rad<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseInv, FilterUnaryOpBase<ei::scalar_inverse_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseLog10, FilterUnaryOpBase<cvx_unary_std_op<cvx_log10<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseLog2, FilterUnaryOpBase<cvx_unary_std_op<cvx_log2<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseRadToDeg, FilterUnaryOpBase<cvx_unary_std_op<cvx_rad_to_deg<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSign, FilterUnaryOpBase<cvx_unary_std_op<cvx_sign<double>>>)
WEFT_FUNCTOR_BLOCK(FilterArrayNorm, FilterScalarResMatOpBase<cvx_arr_norm<double>>)

} // namespace ArrayBlocks
