// The "SensorFile" plug-in: blocks that record sensor files and replay them.
#include "Weft/Blocks/BlockPlugin.h"

#include "Weft/Blocks/SensorFile/FilterRecordSensorFile.h"
#include "Weft/Blocks/SensorFile/FilterReplaySensorFile.h"

namespace Weft
{
namespace Blocks
{

class SensorFilePlugin : public BlockPlugin
{
public:
    SensorFilePlugin() : BlockPlugin({"SensorFile", "2.5.0", "Tue 05/23/2017"})
    {
        // Registration order.
        addBlocks<FilterRecordSensorFile, FilterReplaySensorFile>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::SensorFilePlugin)
