// The "IoFile" plug-in: blocks that read and write text files line by line or
// whole.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/IoFile/FilterReadFile.h"
#include "Weft/Blocks/IoFile/FilterReadLine.h"
#include "Weft/Blocks/IoFile/FilterWriteFile.h"
#include "Weft/Blocks/IoFile/FilterWriteLine.h"

namespace Weft
{
namespace Blocks
{

class IoFilePlugin : public BlockPlugin
{
public:
    IoFilePlugin() : BlockPlugin({"IoFile", "1.2.0", "Tue 08/23/2016"})
    {
        // Registration order.
        addBlocks<FilterReadLine, FilterWriteLine, FilterReadFile, FilterWriteFile>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::IoFilePlugin)
