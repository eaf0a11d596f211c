// The "TMBL3Internal" plug-in: the internal Tumblet 3 block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Tmbl3/FilterTMBL3.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl3
{

class TMBL3InternalPlugin : public BlockPlugin
{
public:
    TMBL3InternalPlugin() : BlockPlugin({"TMBL3Internal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTMBL3>();
    }
};

} // namespace Tmbl3
} // namespace Blocks
} // namespace Weft
