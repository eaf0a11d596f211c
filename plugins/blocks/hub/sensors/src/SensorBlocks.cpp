#include "Hub/SensorBlocks.h"

namespace Hub
{

namespace
{

const int sAccuracyAndOffset = BlockSensor3D::FeatureAccuracy | BlockSensor3D::FeatureOffset;

} // namespace

// Every leaf's destructor detaches it from its device first; a three-axis
// leaf gives its base the features of its sensor.
#define HUB_SENSOR_BLOCK_IMPL(Name, ...)                                                           \
    Name::Name(const std::string& name) : Base(__VA_ARGS__) {}                                     \
    Name::~Name()                                                                                  \
    {                                                                                              \
        detachFromDevice();                                                                        \
    }

HUB_SENSOR_BLOCK_IMPL(BlockAccelerometer, name, sAccuracyAndOffset)
HUB_SENSOR_BLOCK_IMPL(BlockMagnetometer, name, sAccuracyAndOffset)
HUB_SENSOR_BLOCK_IMPL(BlockOrientation, name, 0)
HUB_SENSOR_BLOCK_IMPL(BlockGyroscope, name, sAccuracyAndOffset)
HUB_SENSOR_BLOCK_IMPL(BlockPressure, name)
HUB_SENSOR_BLOCK_IMPL(BlockProximity, name)
HUB_SENSOR_BLOCK_IMPL(BlockGravity, name, 0)
HUB_SENSOR_BLOCK_IMPL(BlockLinearAcceleration, name, 0)
HUB_SENSOR_BLOCK_IMPL(BlockRotationVector, name)
HUB_SENSOR_BLOCK_IMPL(BlockAmbientTemperature, name)
HUB_SENSOR_BLOCK_IMPL(BlockMagnetometerUncal, name, BlockSensor3D::FeatureBias)
HUB_SENSOR_BLOCK_IMPL(BlockGameRotationVector, name)
HUB_SENSOR_BLOCK_IMPL(BlockGyroscopeUncal, name, BlockSensor3D::FeatureBias)
HUB_SENSOR_BLOCK_IMPL(BlockGeomagRotationVector, name)
HUB_SENSOR_BLOCK_IMPL(BlockPickupGesture, name)
HUB_SENSOR_BLOCK_IMPL(BlockSMD, name)
HUB_SENSOR_BLOCK_IMPL(BlockStepDetector, name)
HUB_SENSOR_BLOCK_IMPL(BlockStepCounter, name)
HUB_SENSOR_BLOCK_IMPL(BlockTiltDetector, name)
HUB_SENSOR_BLOCK_IMPL(BlockActivityClassifier, name)
HUB_SENSOR_BLOCK_IMPL(BlockBringToSee, name)
HUB_SENSOR_BLOCK_IMPL(BlockEnergyExpenditure, name)
HUB_SENSOR_BLOCK_IMPL(BlockDistance, name)
HUB_SENSOR_BLOCK_IMPL(BlockShake, name)
HUB_SENSOR_BLOCK_IMPL(BlockDoubleTap, name)
HUB_SENSOR_BLOCK_IMPL(BlockAccelerometerRaw, name)
HUB_SENSOR_BLOCK_IMPL(BlockGyroscopeRaw, name)
HUB_SENSOR_BLOCK_IMPL(BlockMagnetometerRaw, name)

#undef HUB_SENSOR_BLOCK_IMPL

} // namespace Hub
