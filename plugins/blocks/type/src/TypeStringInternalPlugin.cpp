// The "TypeStringInternal" plug-in: checksums, buffering, splitting, text output and frames.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/MatrixStringBlocks.h"
#include "Weft/Blocks/StringChecksum.h"
#include "Weft/Blocks/StringOutputBlocks.h"
#include "Weft/Blocks/StringRegex.h"
#include "Weft/Blocks/StringStreamBlocks.h"
#include "Weft/Blocks/StringUnwrapper.h"

namespace Weft
{
namespace Blocks
{

// Gathers the checksum, regex, stream, output and frame blocks, plus two matrix string blocks. The
// demux and mux are not among them; TypeStringPlugin registers those.
class TypeStringInternalPlugin : public BlockPlugin
{
public:
    TypeStringInternalPlugin() : BlockPlugin({"TypeStringInternal", "1.2.0", "Tue 08/23/2016"})
    {
        // Including a header registers nothing: a block belongs to this plug-in only through its
        // entry in this list.
        addBlocks<FilterStringChecksum, FilterHexStringGenerator, FilterStringIdentity,
                  FilterMatrixStringConcatenate, FilterMatrixStringExtract, FilterStringBuffer,
                  FilterStringOnce, FilterStringSplitter, FilterStringToConsole,
                  FilterStringToLogger, FilterStringUnwrapper, FilterStringRegex>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeStringInternalPlugin)
