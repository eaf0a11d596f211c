// The "IoSerial" plug-in: blocks that exchange raw bytes with serial ports.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/IoSerial/FilterRS232.h"
#include "Weft/Blocks/IoSerial/FilterRS232Reader.h"
#include "Weft/Blocks/IoSerial/FilterRS232WriterReader.h"

namespace Weft
{
namespace Blocks
{

class IoSerialPlugin : public BlockPlugin
{
public:
    IoSerialPlugin() : BlockPlugin({"IoSerial", "0.2.0", "Wed 08/24/2016"})
    {
        // Registration order.
        addBlocks<FilterRS232, FilterRS232Reader, FilterRS232WriterReader>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::IoSerialPlugin)
