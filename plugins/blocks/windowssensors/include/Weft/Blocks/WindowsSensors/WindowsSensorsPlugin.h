// The "WindowsSensors" plug-in: the system sensor block. The names stay as
// flow files store them; the sensors are the Linux IIO devices.
#pragma once

#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/WindowsSensors/FilterWindowsSensor.h"

class WindowsSensorsPlugin : public Weft::Blocks::BlockPlugin
{
public:
    WindowsSensorsPlugin() : BlockPlugin({"WindowsSensors", "1.3.0", "Wed 08/24/2016"})
    {
        addBlocks<FilterWindowsSensor>();
    }
};
