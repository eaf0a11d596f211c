// The embeddable array statistics plug-in "ArrayStatsEmbeddable".
#include "ArrayBlocks/ArrayStatsEmbeddableBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// Registers its blocks on construction and keeps no state.
class ArrayStatsEmbeddablePlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayStatsEmbeddablePlugin() : BlockPlugin({"ArrayStatsEmbeddable", "1.2.4", "Tue 06/27/2017"})
    {
        // These nine types match the nine WEFT_FUNCTOR_BLOCK_IMPL lines in
        // ArrayStatsEmbeddableBlocks.cpp, so a new reduction needs an entry in both places.
        addBlocks<BlockRowWiseSum, BlockColWiseSum, BlockArraySum, BlockRowWiseMin, BlockColWiseMin,
                  BlockArrayMin, BlockRowWiseMax, BlockColWiseMax, BlockArrayMax>();
    }
};

} // namespace ArrayBlocks

WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayStatsEmbeddablePlugin)
