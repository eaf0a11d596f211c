// The blocks every Hubline plug-in registers after its device block: the
// designers and the custom sensor, then (with the C-code block in the
// Hubline plug-in) the sensor blocks in the order of their type names.
#pragma once

#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "Hub/BlockCCode.h"
#include "Hub/BlockCustomSensor.h"
#include "Hub/BlockCustomSensorDesigner.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Hub
{

template <class DeviceBlock, bool withCCode>
class HublinePluginBlocks : public Weft::Blocks::BlockPlugin
{
protected:
    HublinePluginBlocks()
        : BlockPlugin({Config::pluginName, Config::pluginVersion, Config::pluginBuildDate})
    {
        addBlocks<DeviceBlock, BlockAuxiliarySensorDesigner, BlockCustomSensorDesigner,
                  BlockCustomSensor>();
        if (withCCode)
            addBlocks<BlockCCode>();
        addBlocks<BlockAccelerometer, BlockAccelerometerRaw, BlockActivityClassifier,
                  BlockGameRotationVector, BlockGeomagRotationVector, BlockGravity, BlockGyroscope,
                  BlockGyroscopeRaw, BlockGyroscopeUncal, BlockLinearAcceleration,
                  BlockMagnetometer, BlockMagnetometerRaw, BlockMagnetometerUncal, BlockOrientation,
                  BlockPickupGesture, BlockPressure, BlockProximity, BlockRotationVector, BlockSMD,
                  BlockStepCounter, BlockStepDetector, BlockTiltDetector>();
    }
};

} // namespace Hub
