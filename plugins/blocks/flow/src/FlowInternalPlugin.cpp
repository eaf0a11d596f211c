// The "FlowInternal" plug-in: sub-flows, merging, pass-through and debugging,
// holding, delaying, timing and time-stamp blocks.
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class FlowInternalPlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    FlowInternalPlugin() : BlockPlugin({"FlowInternal", "1.1.4", "Thu 05/04/2017"}) {}
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::FlowInternalPlugin)
