// The fifteen sensor block types of the plug-in.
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

// The bases with a comma in their name.
using PressureBase = BlockSensorMatrixImpl<6, unsigned int>;
using ProximityBase = BlockSensorMatrixImpl<8, unsigned int>;
using AmbientTemperatureBase = BlockSensorMatrixImpl<13, float>;
using GameRotationVectorBase = BlockSensorMatrixImpl<15, float[4]>;
using PickupGestureBase = BlockSensorMatrixImpl<25, int>;

// The number in each base is the sensor id: BlockPressure derives from BlockSensorMatrixImpl<6,
// unsigned int>, whose getSensorType() returns 6 and which reads the unsigned payload field. The
// macro only declares the constructor and destructor, so a new leaf needs both defined in a source
// file, with detachFromDevice() called first in the destructor. It must also be added to the list
// in KX5170Plugin's constructor to be offered by the plug-in. A base with two template arguments
// needs an alias, because the preprocessor would split it at the comma into two macro arguments.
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

#undef HUB_SENSOR_BLOCK

} // namespace Hub
