// The "IoFileInternal" plug-in: blocks that record matrix streams to text
// files, write single matrices to files of their own, replay text matrix
// files, test and list files, read and write whole matrices as text files, and
// move strings to and from plain and compressed files.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/IoFile/FilterAutoRecord.h"
#include "Weft/Blocks/IoFile/FilterFileExists.h"
#include "Weft/Blocks/IoFile/FilterListFiles.h"
#include "Weft/Blocks/IoFile/FilterReadArray.h"
#include "Weft/Blocks/IoFile/FilterRecord.h"
#include "Weft/Blocks/IoFile/FilterRecordImmediate.h"
#include "Weft/Blocks/IoFile/FilterReplay.h"
#include "Weft/Blocks/IoFile/FilterStringFromArchive.h"
#include "Weft/Blocks/IoFile/FilterStringFromFile.h"
#include "Weft/Blocks/IoFile/FilterStringToArchive.h"
#include "Weft/Blocks/IoFile/FilterStringToFile.h"
#include "Weft/Blocks/IoFile/FilterWriteArray.h"

namespace Weft
{
namespace Blocks
{

class IoFileInternalPlugin : public BlockPlugin
{
public:
    IoFileInternalPlugin() : BlockPlugin({"IoFileInternal", "1.2.0", "Tue 08/23/2016"})
    {
        // Registration order.
        addBlocks<FilterAutoRecord, FilterRecord, FilterRecordImmediate, FilterReplay,
                  FilterFileExists, FilterListFiles, FilterReadArray, FilterWriteArray,
                  FilterStringFromArchive, FilterStringFromFile, FilterStringToArchive,
                  FilterStringToFile>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::IoFileInternalPlugin)
