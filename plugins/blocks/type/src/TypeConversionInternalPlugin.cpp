// The "TypeConversionInternal" plug-in: binary records, hexadecimal and matrix text.
#include "Weft/Blocks/BinaryNumberBlocks.h"
#include "Weft/Blocks/BinaryStringBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class TypeConversionInternalPlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    TypeConversionInternalPlugin()
        : BlockPlugin({"TypeConversionInternal", "1.1.1", "Tue 09/20/2016"})
    {
        addBlocks<FilterBinaryStringDecoder, FilterBinaryStringFormater, FilterBinaryStringToNumber,
                  FilterNumberToBinaryString>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeConversionInternalPlugin)
