// The "TMBL2Internal" plug-in: the Tumblet 2 block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Tmbl2/FilterTMBL2.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl2
{

class TMBL2InternalPlugin : public BlockPlugin
{
public:
    TMBL2InternalPlugin() : BlockPlugin({"TMBL2Internal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTMBL2>();
    }
};

} // namespace Tmbl2
} // namespace Blocks
} // namespace Weft
