// The sensor block types of the family: the fifteen of every hub, then the
// step, activity, wearable and gesture sensors and the raw three-axis
// sensors of the hubs that have them (registered by those hubs' plug-ins).
#pragma once

#include "Hub/BlockSensor3D.h"
#include "Hub/BlockSensorMatrixImpl.h"
#include "Weft/Blocks/BlockType.h"

namespace Hub
{

// A leaf: its type name and its out-of-line constructor and destructor.
#define HUB_SENSOR_BLOCK(Name, BaseClass)                                                          \
    class Name : public BaseClass                                                                  \
    {                                                                                              \
    public:                                                                                        \
        using Base = BaseClass;                                                                    \
        WEFT_BLOCK_TYPE(Name)                                                                      \
        explicit Name(const std::string& name);                                                    \
        ~Name() override;                                                                          \
    };

// The raw three-axis blocks: three signed 32-bit counts, unscaled, in "data".
template <std::uint32_t SensorId>
using BlockSensor3DRawImpl = BlockSensorMatrixImpl<SensorId, std::int32_t[3]>;

// The bases with a comma in their name.
using PressureBase = BlockSensorMatrixImpl<6, unsigned int>;
using ProximityBase = BlockSensorMatrixImpl<8, unsigned int>;
using AmbientTemperatureBase = BlockSensorMatrixImpl<13, float>;
using GameRotationVectorBase = BlockSensorMatrixImpl<15, float[4]>;
using PickupGestureBase = BlockSensorMatrixImpl<25, int>;
using SmdBase = BlockSensorMatrixImpl<17, int>;
using StepDetectorBase = BlockSensorMatrixImpl<18, int>;
using StepCounterBase = BlockSensorMatrixImpl<19, std::uint64_t>;
using TiltDetectorBase = BlockSensorMatrixImpl<22, int>;
using ActivityClassifierBase = BlockSensorMatrixImpl<26, int>;
using BringToSeeBase = BlockSensorMatrixImpl<28, int>;
using EnergyExpenditureBase = BlockSensorMatrixImpl<45, int[4]>;
using DistanceBase = BlockSensorMatrixImpl<46, int[2]>;
using ShakeBase = BlockSensorMatrixImpl<47, int>;
using DoubleTapBase = BlockSensorMatrixImpl<48, int>;

HUB_SENSOR_BLOCK(BlockAccelerometer, BlockSensor3DImpl<1>)
HUB_SENSOR_BLOCK(BlockMagnetometer, BlockSensor3DImpl<2>)
HUB_SENSOR_BLOCK(BlockOrientation, BlockSensor3DImpl<3>)
HUB_SENSOR_BLOCK(BlockGyroscope, BlockSensor3DImpl<4>)
HUB_SENSOR_BLOCK(BlockPressure, PressureBase)
HUB_SENSOR_BLOCK(BlockProximity, ProximityBase)
HUB_SENSOR_BLOCK(BlockGravity, BlockSensor3DImpl<9>)
HUB_SENSOR_BLOCK(BlockLinearAcceleration, BlockSensor3DImpl<10>)
HUB_SENSOR_BLOCK(BlockRotationVector, BlockSensorHeadingImpl<11>)
HUB_SENSOR_BLOCK(BlockAmbientTemperature, AmbientTemperatureBase)
HUB_SENSOR_BLOCK(BlockMagnetometerUncal, BlockSensor3DImpl<14>)
HUB_SENSOR_BLOCK(BlockGameRotationVector, GameRotationVectorBase)
HUB_SENSOR_BLOCK(BlockGyroscopeUncal, BlockSensor3DImpl<16>)
HUB_SENSOR_BLOCK(BlockGeomagRotationVector, BlockSensorHeadingImpl<20>)
HUB_SENSOR_BLOCK(BlockPickupGesture, PickupGestureBase)

HUB_SENSOR_BLOCK(BlockSMD, SmdBase)
HUB_SENSOR_BLOCK(BlockStepDetector, StepDetectorBase)
HUB_SENSOR_BLOCK(BlockStepCounter, StepCounterBase)
HUB_SENSOR_BLOCK(BlockTiltDetector, TiltDetectorBase)
HUB_SENSOR_BLOCK(BlockActivityClassifier, ActivityClassifierBase)
HUB_SENSOR_BLOCK(BlockBringToSee, BringToSeeBase)
HUB_SENSOR_BLOCK(BlockEnergyExpenditure, EnergyExpenditureBase)
HUB_SENSOR_BLOCK(BlockDistance, DistanceBase)
HUB_SENSOR_BLOCK(BlockShake, ShakeBase)
HUB_SENSOR_BLOCK(BlockDoubleTap, DoubleTapBase)

HUB_SENSOR_BLOCK(BlockAccelerometerRaw, BlockSensor3DRawImpl<32>)
HUB_SENSOR_BLOCK(BlockGyroscopeRaw, BlockSensor3DRawImpl<33>)
HUB_SENSOR_BLOCK(BlockMagnetometerRaw, BlockSensor3DRawImpl<34>)

#undef HUB_SENSOR_BLOCK

} // namespace Hub
