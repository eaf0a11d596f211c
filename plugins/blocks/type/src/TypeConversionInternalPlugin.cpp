// The "TypeConversionInternal" plug-in: binary records, hexadecimal and matrix text.
#include "Weft/Blocks/ASCIIMatrixBlocks.h"
#include "Weft/Blocks/BinaryNumberBlocks.h"
#include "Weft/Blocks/BinaryStringBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/HexBlocks.h"
#include "Weft/Blocks/RawMatrixBlocks.h"

namespace Weft
{
namespace Blocks
{

// Holds the conversions that go through binary strings or ASCII matrix text. The array and string
// pair is registered by TypeConversionPlugin instead.
class TypeConversionInternalPlugin : public BlockPlugin
{
public:
    TypeConversionInternalPlugin()
        : BlockPlugin({"TypeConversionInternal", "1.1.1", "Tue 09/20/2016"})
    {
        // Hex, matrix and number conversions are listed in both directions, so a change to one
        // format usually concerns two blocks of this list.
        addBlocks<FilterBinaryStringDecoder, FilterBinaryStringFormater, FilterBinaryStringToHex,
                  FilterBinaryStringToMatrix, FilterBinaryStringToNumber, FilterHexToBinaryString,
                  FilterMatrixToBinaryString, FilterNumberToBinaryString, FilterASCIIStringToMatrix,
                  FilterMatrixToASCIIString>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeConversionInternalPlugin)
