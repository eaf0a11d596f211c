// The "TypeSensorData" plug-in: three-axis sensor records and arrays.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/SensorArrayBlocks.h"

namespace Weft
{
namespace Blocks
{

class TypeSensorDataPlugin : public BlockPlugin
{
public:
    TypeSensorDataPlugin() : BlockPlugin({"TypeSensorData", "0.0.5", "24/08/2016"})
    {
        addBlocks<FilterRaw3DSensorToArray, FilterCalibrated3DSensorToArray,
                  FilterArrayToRaw3DSensor, FilterArrayToCalibrated3DSensor>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeSensorDataPlugin)
