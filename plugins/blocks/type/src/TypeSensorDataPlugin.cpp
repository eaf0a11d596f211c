// The "TypeSensorData" plug-in: three-axis sensor records and arrays.
#include "Weft/Blocks/BlockPlugin.h"

namespace Weft
{
namespace Blocks
{

class TypeSensorDataPlugin : public BlockPlugin
{
public:
    // Its block types are added here, in registration order, as they are built.
    TypeSensorDataPlugin() : BlockPlugin({"TypeSensorData", "0.0.5", "24/08/2016"}) {}
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeSensorDataPlugin)
