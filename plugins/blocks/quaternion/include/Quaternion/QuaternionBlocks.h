// The quaternion algebra blocks in double precision.
#pragma once

#include "Quaternion/QuaternionBlockPasses.h"
#include "Quaternion/QuaternionMath.h"
#include "Weft/Blocks/FunctorBlocks.h"

// The same computation under two type names.
WEFT_FUNCTOR_BLOCK(FilterQuaternionInv, FilterQuatResQuatOpBase<cvx_quat_inverse<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionInverse, FilterQuatResQuatOpBase<cvx_quat_inverse<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionConjugate, FilterQuatResQuatOpBase<cvx_quat_conjugate<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionExp, FilterQuatResQuatOpBase<cvx_quat_exponential<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionLog, FilterQuatResQuatOpBase<cvx_quat_logarithm<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionMult, FilterQuatResQuatsOpBase<cvx_quat_product<double>>)
WEFT_FUNCTOR_BLOCK(FilterQuaternionPower, FilterQuatResScalarQuatOpBase<cvx_quat_power<double>>)
