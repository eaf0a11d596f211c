// The "TMBL2BlueToothInternal" plug-in: the generation-2 Bluetooth pod block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Bluetooth/FilterTMBL2BlueTooth.h"

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

class TMBL2BlueToothInternalPlugin : public BlockPlugin
{
public:
    TMBL2BlueToothInternalPlugin()
        : BlockPlugin({"TMBL2BlueToothInternal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTMBL2BlueTooth>();
    }
};

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
