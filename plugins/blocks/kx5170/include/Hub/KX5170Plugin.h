// The "KX5170" plug-in: the sensor-hub device, its sensors and designers.
#pragma once

#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "Hub/BlockCCode.h"
#include "Hub/BlockCustomSensor.h"
#include "Hub/BlockCustomSensorDesigner.h"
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
        // The device block first; then the designers and the custom sensor,
        // the C-code block and the sensors.
        addBlocks<BlockKX5170>();
        addBlocks<BlockAuxiliarySensorDesigner, BlockCustomSensorDesigner, BlockCustomSensor>();
        addBlocks<BlockCCode, BlockAccelerometer, BlockMagnetometer, BlockOrientation,
                  BlockGyroscope, BlockPressure, BlockProximity, BlockGravity,
                  BlockLinearAcceleration, BlockRotationVector, BlockAmbientTemperature,
                  BlockMagnetometerUncal, BlockGameRotationVector, BlockGyroscopeUncal,
                  BlockGeomagRotationVector, BlockPickupGesture>();
    }
};

} // namespace Hub
