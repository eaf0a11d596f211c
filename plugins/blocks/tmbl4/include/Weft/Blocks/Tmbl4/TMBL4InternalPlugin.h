// The "TMBL4Internal" plug-in: the Tumblet 4 block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Tmbl4/FilterTMBL4.h"

namespace Weft
{
namespace Blocks
{
namespace Tmbl4
{

class TMBL4InternalPlugin : public BlockPlugin
{
public:
    TMBL4InternalPlugin() : BlockPlugin({"TMBL4Internal", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTMBL4>();
    }
};

} // namespace Tmbl4
} // namespace Blocks
} // namespace Weft
