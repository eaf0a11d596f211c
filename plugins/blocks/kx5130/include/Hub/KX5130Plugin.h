// The "KX5130" plug-in: the sensor-hub device, its designers and custom
// sensor, and its sensor blocks (no C-code block).
#pragma once

#include "Hub/BlockAuxiliarySensorDesigner.h"
#include "Hub/BlockCustomSensor.h"
#include "Hub/BlockCustomSensorDesigner.h"
#include "Hub/BlockKX5130.h"
#include "Hub/PluginConfig.h"
#include "Hub/SensorBlocks.h"
#include "Hub/WearableSensorBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace Hub
{

class KX5130Plugin : public Weft::Blocks::BlockPlugin
{
public:
    KX5130Plugin()
        : BlockPlugin({Config::pluginName, Config::pluginVersion, Config::pluginBuildDate})
    {
        addBlocks<BlockKX5130>();
        addBlocks<BlockAuxiliarySensorDesigner, BlockCustomSensorDesigner, BlockCustomSensor>();
        // The sensors by class name, ignoring case.
        addBlocks<BlockAccelerometer, BlockActivityClassifier, BlockActivityClassifierExtented,
                  BlockActivityClassifierStatistics, BlockAmbientTemperature, BlockBringToSee,
                  BlockDistance, BlockDoubleTap, BlockEnergyExpenditure, BlockGameRotationVector,
                  BlockGeomagRotationVector, BlockGravity, BlockGyroscope, BlockGyroscopeUncal,
                  BlockLinearAcceleration, BlockMagnetometer, BlockMagnetometerUncal,
                  BlockOrientation, BlockPhotoplethysmogram, BlockPickupGesture, BlockPressure,
                  BlockProximity, BlockRotationVector, BlockShake, BlockSMD, BlockStepCounter,
                  BlockStepDetector, BlockTiltDetector>();
    }
};

} // namespace Hub
