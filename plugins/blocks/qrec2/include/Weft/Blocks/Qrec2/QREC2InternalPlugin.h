// The "QREC2Internal" plug-in: the QREC2 Bluetooth data-logger block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Qrec2/QREC2BT.h"

namespace Weft
{
namespace Blocks
{
namespace Qrec2
{

class QREC2InternalPlugin : public BlockPlugin
{
public:
    QREC2InternalPlugin() : BlockPlugin({"QREC2Internal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<QREC2BT>();
    }
};

} // namespace Qrec2
} // namespace Blocks
} // namespace Weft
