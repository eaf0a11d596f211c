// The embeddable array-shaping plug-in "TypeArrayEmbeddable".
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/EmbeddableShapeBlocks.h"
#include "Weft/Blocks/EmbeddableWindowBlocks.h"

namespace Weft
{
namespace Blocks
{

// The constructor does all the work: it hands the plug-in's name, version and date text to
// BlockPlugin, then registers the block types.
class TypeArrayEmbeddablePlugin : public BlockPlugin
{
public:
    TypeArrayEmbeddablePlugin() : BlockPlugin({"TypeArrayEmbeddable", "1.3.4", "Tue 06/27/2017"})
    {
        // A new block has to be added to this list and its header included above.
        addBlocks<BlockSlidingWindow, BlockWindow, BlockRows, BlockCols, BlockIdentity,
                  BlockHConcat, BlockVConcat, BlockSize, BlockColSlice, BlockRowSlice,
                  BlockReshape>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeArrayEmbeddablePlugin)
