// The "TypeConversion" plug-in: conversions between arrays and text.
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class TypeConversionPlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    TypeConversionPlugin() : BlockPlugin({"TypeConversion", "1.1.1", "Tue 09/20/2016"}) {}
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeConversionPlugin)
