// The "TypeString" plug-in: comparing, joining, routing and editing text.
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class TypeStringPlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    TypeStringPlugin() : BlockPlugin({"TypeString", "1.2.0", "Tue 08/23/2016"}) {}
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeStringPlugin)
