// The "HBX4048" plug-in: the HBX4048 board's device block, its sensors and designers.
#pragma once

#include "Hub/BlockHBX4048.h"
#include "Hub/HublinePluginBlocks.h"

namespace Hub
{

class HBX4048Plugin : public HublinePluginBlocks<BlockHBX4048, false>
{
};

} // namespace Hub
