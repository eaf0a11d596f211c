// The block types of the internal array maths plug-in that are leaves of the
// functor templates: one-input functions, two-input operations over the
// overlap of two arrays or with a number as second input, and operations of
// an array with the number on a "parameter" input.
#pragma once

#include "ArrayBlocks/CvxOperators.h"
#include "Weft/Blocks/FunctorBlocks.h"

#include <functional>

namespace ArrayBlocks
{

namespace ei = Eigen::internal;

// Binds block names to templates that carry Eigen, standard or cvx operators. The blocks from
// FilterCWiseAdd to FilterCWisePow carry a pair operator and a scalar one; the FilterCWiseScalar
// blocks reuse the latter, so a change to cvx_scalar_sub_op reaches both FilterCWiseSub and
// FilterCWiseScalarSub. Results can differ from the embeddable blocks: FilterCWiseMod uses fmod
// and keeps the sign of the first operand, so -7 and 3 give -1, not 2. FilterCWiseAtan2 takes the
// abscissa first, so 1 and 0 give 0, not pi/2. FilterCWiseASin does not clamp, so 1.5 gives NaN.
WEFT_FUNCTOR_BLOCK(FilterCWiseAbs, FilterUnaryOpBase<ei::scalar_abs_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseACos, FilterUnaryOpBase<cvx_unary_std_op<cvx_acos<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseASin, FilterUnaryOpBase<cvx_unary_std_op<cvx_asin<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseATan, FilterUnaryOpBase<cvx_unary_std_op<cvx_atan<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseCeil, FilterUnaryOpBase<cvx_unary_std_op<cvx_ceil<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseCos, FilterUnaryOpBase<ei::scalar_cos_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseCosh, FilterUnaryOpBase<cvx_unary_std_op<cvx_cosh<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseExp, FilterUnaryOpBase<ei::scalar_exp_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseFloor, FilterUnaryOpBase<cvx_unary_std_op<cvx_floor<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseLn, FilterUnaryOpBase<ei::scalar_log_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseRound, FilterUnaryOpBase<cvx_unary_std_op<cvx_round<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSin, FilterUnaryOpBase<ei::scalar_sin_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSinh, FilterUnaryOpBase<cvx_unary_std_op<cvx_sinh<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSqr, FilterUnaryOpBase<ei::scalar_square_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseSqrt, FilterUnaryOpBase<ei::scalar_sqrt_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseTan, FilterUnaryOpBase<cvx_unary_std_op<cvx_tan<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseTanh, FilterUnaryOpBase<cvx_unary_std_op<cvx_tanh<double>>>)

WEFT_FUNCTOR_BLOCK(FilterCWiseMinus, FilterBinaryOpBase<cvx_binary_std_op<std::minus<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWisePlus, FilterBinaryOpBase<cvx_binary_std_op<std::plus<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseProduct,
                   FilterBinaryOpBase<cvx_binary_std_op<std::multiplies<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseQuotient, FilterBinaryOpBase<ei::scalar_quotient_op<double, double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseAtan2, FilterBinaryOpBase<cvx_atan2_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseMod, FilterBinaryOpBase<cvx_mod_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseEqual, FilterBinaryOpBase<cvx_binary_std_op<std::equal_to<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseNotEqual,
                   FilterBinaryOpBase<cvx_binary_std_op<std::not_equal_to<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseGreater, FilterBinaryOpBase<cvx_binary_std_op<std::greater<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseGreaterEqual,
                   FilterBinaryOpBase<cvx_binary_std_op<std::greater_equal<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseLess, FilterBinaryOpBase<cvx_binary_std_op<std::less<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseLessEqual,
                   FilterBinaryOpBase<cvx_binary_std_op<std::less_equal<double>>>)

WEFT_FUNCTOR_BLOCK(
    FilterCWiseAdd,
    FilterBinaryOpParamBase<cvx_binary_std_op<std::plus<double>>, cvx_scalar_add_op<double>>)
WEFT_FUNCTOR_BLOCK(
    FilterCWiseSub,
    FilterBinaryOpParamBase<cvx_binary_std_op<std::minus<double>>, cvx_scalar_sub_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseMult,
                   FilterBinaryOpParamBase<cvx_binary_std_op<std::multiplies<double>>,
                                           cvx_scalar_product_op<double>>)
WEFT_FUNCTOR_BLOCK(
    FilterCWiseDiv,
    FilterBinaryOpParamBase<ei::scalar_quotient_op<double, double>, cvx_scalar_quotient_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWisePow,
                   FilterBinaryOpParamBase<cvx_pow_op<double>, cvx_scalar_pow_op<double>>)

WEFT_FUNCTOR_BLOCK(FilterCWiseScalarAdd, FilterUnaryOpParamBase<cvx_scalar_add_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseScalarSub, FilterUnaryOpParamBase<cvx_scalar_sub_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseScalarProduct, FilterUnaryOpParamBase<cvx_scalar_product_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseScalarQuotient,
                   FilterUnaryOpParamBase<cvx_scalar_quotient_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseScalarPow, FilterUnaryOpParamBase<cvx_scalar_pow_op<double>>)

} // namespace ArrayBlocks
