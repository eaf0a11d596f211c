#include "WindowsSensor/SensorFields.h"

namespace WindowsSensor
{

const SensorFields& sensorFields(SensorType type)
{
    static const SensorFields accelerometer = {{{SENSOR_DATA_TYPE_ACCELERATION_X_G, {}},
                                                {SENSOR_DATA_TYPE_ACCELERATION_Y_G, {}},
                                                {SENSOR_DATA_TYPE_ACCELERATION_Z_G, {}}},
                                               {SENSOR_DATA_TYPE_ACCELERATION_X_G,
                                                SENSOR_DATA_TYPE_ACCELERATION_Y_G,
                                                SENSOR_DATA_TYPE_ACCELERATION_Z_G}};
    static const SensorFields gyrometer = {
        {{SENSOR_DATA_TYPE_ANGULAR_VELOCITY_X_DEGREES_PER_SECOND, {}},
         {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Y_DEGREES_PER_SECOND, {}},
         {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Z_DEGREES_PER_SECOND, {}}},
        {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_X_DEGREES_PER_SECOND,
         SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Y_DEGREES_PER_SECOND,
         SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Z_DEGREES_PER_SECOND}};
    static const SensorFields compass = {
        {{SENSOR_DATA_TYPE_MAGNETIC_HEADING_COMPENSATED_MAGNETIC_NORTH_DEGREES, {}},
         {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_X_MILLIGAUSS, {}},
         {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Y_MILLIGAUSS, {}},
         {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Z_MILLIGAUSS, {}},
         {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}},
        {SENSOR_DATA_TYPE_MAGNETIC_HEADING_COMPENSATED_MAGNETIC_NORTH_DEGREES,
         SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_X_MILLIGAUSS,
         SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Y_MILLIGAUSS,
         SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Z_MILLIGAUSS}};
    static const SensorFields inclinometer = {{{SENSOR_DATA_TYPE_TILT_X_DEGREES, {}},
                                               {SENSOR_DATA_TYPE_TILT_Y_DEGREES, {}},
                                               {SENSOR_DATA_TYPE_TILT_Z_DEGREES, {}},
                                               {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}},
                                              {SENSOR_DATA_TYPE_TILT_X_DEGREES,
                                               SENSOR_DATA_TYPE_TILT_Y_DEGREES,
                                               SENSOR_DATA_TYPE_TILT_Z_DEGREES}};
    // The quaternion's scalar part first.
    static const SensorFields orientation = {
        {{SENSOR_DATA_TYPE_QUATERNION, {3, 0, 1, 2}},
         {SENSOR_DATA_TYPE_ROTATION_MATRIX, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
         {SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY, {}}},
        {SENSOR_DATA_TYPE_QUATERNION, SENSOR_DATA_TYPE_ROTATION_MATRIX}};
    static const SensorFields none;
    switch (type)
    {
    case SensorType::Accelerometer3D:
        return accelerometer;
    case SensorType::Gyrometer3D:
        return gyrometer;
    case SensorType::Compass3D:
        return compass;
    case SensorType::Inclinometer3D:
        return inclinometer;
    case SensorType::AggregatedDeviceOrientation:
        return orientation;
    default:
        return none;
    }
}

} // namespace WindowsSensor
