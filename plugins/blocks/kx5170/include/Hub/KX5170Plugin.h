// The "KX5170" plug-in: the sensor-hub device, its sensors and designers.
#pragma once

#include "Hub/PluginConfig.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Hub
{

class KX5170Plugin : public Weft::Blocks::BlockPlugin
{
public:
    KX5170Plugin()
        : BlockPlugin({Config::pluginName, Config::pluginVersion, Config::pluginBuildDate})
    {
        addBlocks<>();
    }
};

} // namespace Hub
