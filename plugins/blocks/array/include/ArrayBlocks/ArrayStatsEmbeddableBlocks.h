// The embeddable array statistics block types: sums, minima and maxima along
// each row, down each column or over the whole array.
#pragma once

#include "ArrayBlocks/EmbeddableBlocks.h"

namespace ArrayBlocks
{

WEFT_FUNCTOR_BLOCK(BlockRowWiseSum, BlockRowWiseBinary<Op::Sum>)
WEFT_FUNCTOR_BLOCK(BlockColWiseSum, BlockColWiseBinary<Op::Sum>)
WEFT_FUNCTOR_BLOCK(BlockArraySum, BlockArrayWiseBinary<Op::Sum>)
WEFT_FUNCTOR_BLOCK(BlockRowWiseMin, BlockRowWiseBinary<Op::Min>)
WEFT_FUNCTOR_BLOCK(BlockColWiseMin, BlockColWiseBinary<Op::Min>)
WEFT_FUNCTOR_BLOCK(BlockArrayMin, BlockArrayWiseBinary<Op::Min>)
WEFT_FUNCTOR_BLOCK(BlockRowWiseMax, BlockRowWiseBinary<Op::Max>)
WEFT_FUNCTOR_BLOCK(BlockColWiseMax, BlockColWiseBinary<Op::Max>)
WEFT_FUNCTOR_BLOCK(BlockArrayMax, BlockArrayWiseBinary<Op::Max>)

} // namespace ArrayBlocks
