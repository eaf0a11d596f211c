// The "FlowEmbeddable" plug-in: flow blocks that may stand in embeddable groups.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Flow/EmbeddableGates.h"
#include "Weft/Blocks/Flow/EmbeddableMemories.h"

namespace Weft
{
namespace Blocks
{

class FlowEmbeddablePlugin : public BlockPlugin
{
public:
    FlowEmbeddablePlugin() : BlockPlugin({"FlowEmbeddable", "1.1.4", "Thu 05/04/2017"})
    {
        addBlocks<BlockIf, BlockElse, BlockJoin, BlockSwitch, BlockValue, BlockValueIfTrue,
                  BlockValueIfExist, BlockFeedback, BlockForceValueIfEmpty, BlockExist, BlockDelay,
                  BlockReemit>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::FlowEmbeddablePlugin)
