// The "Tumblet3" plug-in: the public Tumblet 3 block.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Tumblet3/FilterTumblet3.h"

namespace Weft
{
namespace Blocks
{
namespace Tumblet3
{

class Tumblet3Plugin : public BlockPlugin
{
public:
    Tumblet3Plugin() : BlockPlugin({"Tumblet3", "0.2.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterTumblet3>();
    }
};

} // namespace Tumblet3
} // namespace Blocks
} // namespace Weft
