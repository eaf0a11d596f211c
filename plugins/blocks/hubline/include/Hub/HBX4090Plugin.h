// The "HBX4090" plug-in: the HBX4090 board's device block, its sensors and designers.
#pragma once

#include "Hub/BlockHBX4090.h"
#include "Hub/HublinePluginBlocks.h"

namespace Hub
{

class HBX4090Plugin : public HublinePluginBlocks<BlockHBX4090, false>
{
};

} // namespace Hub
