// The "HBX" plug-in: the generic Hubline hub's device block, its sensors and designers.
#pragma once

#include "Hub/BlockHBX.h"
#include "Hub/HublinePluginBlocks.h"

namespace Hub
{

class HBXPlugin : public HublinePluginBlocks<BlockHBX, true>
{
};

} // namespace Hub
