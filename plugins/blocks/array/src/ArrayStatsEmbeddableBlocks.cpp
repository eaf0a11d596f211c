/*
 * Instantiates WEFT_FUNCTOR_BLOCK_IMPL for sum, minimum and maximum, each by row, by column and
 * over the whole array.
 */
#include "ArrayBlocks/ArrayStatsEmbeddableBlocks.h"

namespace ArrayBlocks
{

WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseSum)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseSum)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArraySum)
WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseMin)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseMin)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArrayMin)
WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseMax)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseMax)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArrayMax)

} // namespace ArrayBlocks
