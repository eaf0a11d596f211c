// The "TypeConversion" plug-in: conversions between arrays and text.
#include "Weft/Blocks/ArrayStringBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class TypeConversionPlugin : public BlockPlugin
{
public:
    TypeConversionPlugin() : BlockPlugin({"TypeConversion", "1.1.1", "Tue 09/20/2016"})
    {
        addBlocks<FilterStringToArray, FilterArrayToString>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeConversionPlugin)
