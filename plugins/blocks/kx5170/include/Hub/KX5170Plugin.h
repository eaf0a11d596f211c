// The "KX5170" plug-in: the sensor-hub device, its sensors and designers.
#pragma once

#include "Hub/BlockCCode.h"
#include "Hub/BlockKX5170.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Hub
{

class KX5170Plugin : public Weft::Blocks::BlockPlugin
{
public:
    KX5170Plugin()
        : BlockPlugin({Config::pluginName, Config::pluginVersion, Config::pluginBuildDate})
    {
        // Device, designer, custom sensor and C-code blocks come first when
        // they are built; then the sensors.
        addBlocks<BlockKX5170, BlockCCode, BlockAccelerometer, BlockMagnetometer, BlockOrientation, BlockGyroscope,
                  BlockPressure, BlockProximity, BlockGravity, BlockLinearAcceleration,
                  BlockRotationVector, BlockAmbientTemperature, BlockMagnetometerUncal,
                  BlockGameRotationVector, BlockGyroscopeUncal, BlockGeomagRotationVector,
                  BlockPickupGesture>();
    }
};

} // namespace Hub
