// The "TMBLVKTNRPLzInternal" plug-in: the VKTNRPLz Bluetooth pod block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Bluetooth/FilterTMBLVKTNRPLz.h"

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

class TMBLVKTNRPLzInternalPlugin : public BlockPlugin
{
public:
    TMBLVKTNRPLzInternalPlugin() : BlockPlugin({"TMBLVKTNRPLzInternal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTMBLVKTNRPLz>();
    }
};

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft
