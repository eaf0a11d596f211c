/*
 * Instantiates WEFT_FUNCTOR_BLOCK_IMPL for eight array filters, the same eight that
 * ArrayMathPlugin registers beside its two comparison blocks.
 */
#include "ArrayBlocks/ArrayMathBlocks.h"

namespace ArrayBlocks
{

WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseCube)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseDegToRad)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseInv)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseLog10)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseLog2)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseRadToDeg)
WEFT_FUNCTOR_BLOCK_IMPL(FilterCWiseSign)
WEFT_FUNCTOR_BLOCK_IMPL(FilterArrayNorm)

} // namespace ArrayBlocks
