// The "FlowEmbeddable" plug-in: flow blocks that may stand in embeddable groups.
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class FlowEmbeddablePlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    FlowEmbeddablePlugin() : BlockPlugin({"FlowEmbeddable", "1.1.4", "Thu 05/04/2017"}) {}
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::FlowEmbeddablePlugin)
