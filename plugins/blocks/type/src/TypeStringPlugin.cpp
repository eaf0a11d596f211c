// The "TypeString" plug-in: comparing, joining, routing and editing text.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/StringBlocks.h"
#include "Weft/Blocks/StringRouting.h"

namespace Weft
{
namespace Blocks
{

// Takes both routing blocks, the demux and the mux, along with the basic text blocks; stream and
// frame handling is listed in TypeStringInternalPlugin.
class TypeStringPlugin : public BlockPlugin
{
public:
    TypeStringPlugin() : BlockPlugin({"TypeString", "1.2.0", "Tue 08/23/2016"})
    {
        addBlocks<FilterStringCompare, FilterStringConcatenate, FilterStringDemux,
                  FilterStringEmpty, FilterStringEnable, FilterStringGenerator, FilterStringMux,
                  FilterStringReemit, FilterStringReplace, FilterStringSize, FilterSubString>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeStringPlugin)
