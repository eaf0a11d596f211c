// The vocabulary of the system sensor layer: result codes, sensor types,
// property keys, data fields, events and states, and the values that carry
// them. Names are those the sensor handlers and the block use; values only
// need to be distinct.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace WindowsSensor
{

// Result codes: 0 and 1 succeed, negative values fail.
using HRESULT = int;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = -2147467259;
constexpr HRESULT E_POINTER = -2147467261;
constexpr HRESULT E_NOTIMPL = -2147467263;
constexpr HRESULT E_ACCESSDENIED = -2147024891;
constexpr HRESULT E_INVALIDARG = -2147024809;
constexpr HRESULT HRESULT_ERROR_NOT_FOUND = -2147023728;

inline bool succeeded(HRESULT result)
{
    return result >= 0;
}

// One value per sensor type name; None stands for a type not known.
enum class SensorType
{
    None,
    LocationGps,
    LocationStatic,
    LocationLookup,
    LocationTriangulation,
    LocationOther,
    LocationBroadcast,
    LocationDeadReckoning,
    EnvironmentalTemperature,
    EnvironmentalAtmosphericPressure,
    EnvironmentalHumidity,
    EnvironmentalWindSpeed,
    EnvironmentalWindDirection,
    Accelerometer1D,
    Accelerometer2D,
    Accelerometer3D,
    MotionDetector,
    Gyrometer1D,
    Gyrometer2D,
    Gyrometer3D,
    Speedometer,
    Compass1D,
    Compass2D,
    Compass3D,
    Inclinometer1D,
    Inclinometer2D,
    Inclinometer3D,
    Distance1D,
    Distance2D,
    Distance3D,
    Voltage,
    Current,
    Capacitance,
    Resistance,
    Inductance,
    ElectricalPower,
    Potentiometer,
    BooleanSwitch,
    MultivalueSwitch,
    Force,
    Scale,
    Pressure,
    Strain,
    HumanPresence,
    HumanProximity,
    Touch,
    AmbientLight,
    RfidScanner,
    BarcodeScanner,
    AggregatedDeviceOrientation,
    Custom
};

// "SENSOR_TYPE_ACCELEROMETER_3D" for Accelerometer3D; "SENSOR_TYPE_UNKNOWN" for None.
std::string sensorTypeName(SensorType type);

enum PropertyKey
{
    SENSOR_PROPERTY_MANUFACTURER,
    SENSOR_PROPERTY_MODEL,
    SENSOR_PROPERTY_SERIAL_NUMBER,
    SENSOR_PROPERTY_FRIENDLY_NAME,
    SENSOR_PROPERTY_DESCRIPTION,
    SENSOR_PROPERTY_MIN_REPORT_INTERVAL,
    SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL,
    SENSOR_PROPERTY_CHANGE_SENSITIVITY
};

enum DataField
{
    SENSOR_DATA_TYPE_TIMESTAMP,
    SENSOR_DATA_TYPE_ACCELERATION_X_G,
    SENSOR_DATA_TYPE_ACCELERATION_Y_G,
    SENSOR_DATA_TYPE_ACCELERATION_Z_G,
    SENSOR_DATA_TYPE_ANGULAR_VELOCITY_X_DEGREES_PER_SECOND,
    SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Y_DEGREES_PER_SECOND,
    SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Z_DEGREES_PER_SECOND,
    SENSOR_DATA_TYPE_MAGNETIC_HEADING_COMPENSATED_MAGNETIC_NORTH_DEGREES,
    SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_X_MILLIGAUSS,
    SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Y_MILLIGAUSS,
    SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Z_MILLIGAUSS,
    SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY,
    SENSOR_DATA_TYPE_TILT_X_DEGREES,
    SENSOR_DATA_TYPE_TILT_Y_DEGREES,
    SENSOR_DATA_TYPE_TILT_Z_DEGREES,
    SENSOR_DATA_TYPE_QUATERNION,
    SENSOR_DATA_TYPE_ROTATION_MATRIX,
    SENSOR_DATA_TYPE_CUSTOM_VALUE1,
    SENSOR_DATA_TYPE_CUSTOM_VALUE2,
    SENSOR_DATA_TYPE_CUSTOM_VALUE3,
    SENSOR_DATA_TYPE_CUSTOM_VALUE4,
    SENSOR_DATA_TYPE_CUSTOM_VALUE5,
    SENSOR_DATA_TYPE_CUSTOM_VALUE6,
    SENSOR_DATA_TYPE_CUSTOM_VALUE7,
    SENSOR_DATA_TYPE_CUSTOM_VALUE8,
    SENSOR_DATA_TYPE_CUSTOM_VALUE9,
    SENSOR_DATA_TYPE_CUSTOM_VALUE10
};

enum SensorEvent
{
    SENSOR_EVENT_STATE_CHANGED,
    SENSOR_EVENT_DATA_UPDATED,
    SENSOR_EVENT_ACCELEROMETER_SHAKE
};

enum SensorState
{
    SENSOR_STATE_READY,
    SENSOR_STATE_NOT_AVAILABLE,
    SENSOR_STATE_NO_DATA,
    SENSOR_STATE_INITIALIZING,
    SENSOR_STATE_ACCESS_DENIED,
    SENSOR_STATE_ERROR
};

using SensorId = std::string;

// Per-field numbers, as the change sensitivity holds them.
using FieldValues = std::map<DataField, double>;

// One property or data value: nothing, a text, an unsigned or signed 32-bit
// number, 100-ns ticks, a number, a vector of floats, or per-field numbers.
using PropertyValue = std::variant<std::monostate, std::string, std::uint32_t, std::int32_t,
                                   std::uint64_t, double, std::vector<float>, FieldValues>;

using PropertyValues = std::map<PropertyKey, PropertyValue>;
using PropertyResults = std::map<PropertyKey, HRESULT>;

} // namespace WindowsSensor
