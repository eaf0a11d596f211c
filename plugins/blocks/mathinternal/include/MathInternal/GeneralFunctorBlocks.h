// The general maths blocks made of one functor each: a leaf only names its
// type, its pass is its template's.
#pragma once

#include "MathInternal/GeneralFunctors.h"
#include "Weft/Blocks/FunctorBlocks.h"

#include <functional>
#include <string>

// Element-wise logic and bits on "arrayA" and "arrayB".
WEFT_FUNCTOR_BLOCK(FilterCWiseAnd, FilterBinaryOpBase<cvx_binary_std_op<std::logical_and<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseOr, FilterBinaryOpBase<cvx_binary_std_op<std::logical_or<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseNand, FilterBinaryOpBase<cvx_nand_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseNor, FilterBinaryOpBase<cvx_nor_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseXor, FilterBinaryOpBase<cvx_xor_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseXnor, FilterBinaryOpBase<cvx_xnor_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitAnd, FilterBinaryOpBase<cvx_bit_and_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitOr, FilterBinaryOpBase<cvx_bit_or_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitXor, FilterBinaryOpBase<cvx_bit_xor_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitLeftShift, FilterBinaryOpBase<cvx_bit_leftshift_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitRightShift, FilterBinaryOpBase<cvx_bit_rightshift_op<double>>)

// Element-wise on "arrayIn".
WEFT_FUNCTOR_BLOCK(FilterCWiseNot, FilterUnaryOpBase<cvx_unary_std_op<std::logical_not<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseNeg, FilterUnaryOpBase<cvx_unary_std_op<std::negate<double>>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseBitNot, FilterUnaryOpBase<cvx_unary_std_op<cvx_bit_not<double>>>)

// Whole-matrix reductions to 1 x 1.
WEFT_FUNCTOR_BLOCK(FilterCWiseAll, FilterScalarResMatOpBase<cvx_mat_all<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayAll, FilterScalarResMatOpBase<cvx_mat_all<double>>)
WEFT_FUNCTOR_BLOCK(FilterCWiseAny, FilterScalarResMatOpBase<cvx_mat_any<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayAny, FilterScalarResMatOpBase<cvx_mat_any<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayProduct, FilterScalarResMatOpBase<cvx_mat_product<double>>)
WEFT_FUNCTOR_BLOCK(FilterMatrixSqrNorm, FilterScalarResMatOpBase<cvx_mat_sqr_norm<double>>)

// Row and column reductions.
WEFT_FUNCTOR_BLOCK(FilterColWiseAll, FilterMatResMatOpBase<cvx_col_all<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseAny, FilterMatResMatOpBase<cvx_col_any<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseAll, FilterMatResMatOpBase<cvx_row_all<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseAny, FilterMatResMatOpBase<cvx_row_any<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseNorm, FilterMatResMatOpBase<cvx_col_norm<double>>)
WEFT_FUNCTOR_BLOCK(FilterColWiseSqrNorm, FilterMatResMatOpBase<cvx_col_sqr_norm<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseNorm, FilterMatResMatOpBase<cvx_row_norm<double>>)
WEFT_FUNCTOR_BLOCK(FilterRowWiseSqrNorm, FilterMatResMatOpBase<cvx_row_sqr_norm<double>>)

// Generators, sorting and the exponential.
WEFT_FUNCTOR_BLOCK(FilterArraySetIdentity,
                   FilterMatResMatOpBase<cvx_scalar_set_identity_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterArraySetRandom, FilterMatResMatOpBase<cvx_scalar_set_random_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterArraySetConstant,
                   FilterMatResScalarMatOpBase<cvx_scalar_set_constant_op<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayAscendingSort,
                   FilterCpyMatResMatOpBase<cvx_mat_ascending_sort<double>>)
WEFT_FUNCTOR_BLOCK(FilterArrayDescendingSort,
                   FilterCpyMatResMatOpBase<cvx_mat_descending_sort<double>>)
WEFT_FUNCTOR_BLOCK(FilterMatrixExp, FilterMatResSqrMatOpBase<cvx_mat_exponential<double>>)
