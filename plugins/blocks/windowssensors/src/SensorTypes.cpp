/*
 * Turns a sensor type into its name by using the enum value, less one, as an index into a constant
 * table. A value outside the table, None included, gives a fixed text for unknown types instead of
 * an error.
 */
#include "WindowsSensor/SensorTypes.h"

namespace WindowsSensor
{

std::string sensorTypeName(SensorType type)
{
    // In the order of SensorType, after None.
    static const char* const names[] = {
        "SENSOR_TYPE_LOCATION_GPS",
        "SENSOR_TYPE_LOCATION_STATIC",
        "SENSOR_TYPE_LOCATION_LOOKUP",
        "SENSOR_TYPE_LOCATION_TRIANGULATION",
        "SENSOR_TYPE_LOCATION_OTHER",
        "SENSOR_TYPE_LOCATION_BROADCAST",
        "SENSOR_TYPE_LOCATION_DEAD_RECKONING",
        "SENSOR_TYPE_ENVIRONMENTAL_TEMPERATURE",
        "SENSOR_TYPE_ENVIRONMENTAL_ATMOSPHERIC_PRESSURE",
        "SENSOR_TYPE_ENVIRONMENTAL_HUMIDITY",
        "SENSOR_TYPE_ENVIRONMENTAL_WIND_SPEED",
        "SENSOR_TYPE_ENVIRONMENTAL_WIND_DIRECTION",
        "SENSOR_TYPE_ACCELEROMETER_1D",
        "SENSOR_TYPE_ACCELEROMETER_2D",
        "SENSOR_TYPE_ACCELEROMETER_3D",
        "SENSOR_TYPE_MOTION_DETECTOR",
        "SENSOR_TYPE_GYROMETER_1D",
        "SENSOR_TYPE_GYROMETER_2D",
        "SENSOR_TYPE_GYROMETER_3D",
        "SENSOR_TYPE_SPEEDOMETER",
        "SENSOR_TYPE_COMPASS_1D",
        "SENSOR_TYPE_COMPASS_2D",
        "SENSOR_TYPE_COMPASS_3D",
        "SENSOR_TYPE_INCLINOMETER_1D",
        "SENSOR_TYPE_INCLINOMETER_2D",
        "SENSOR_TYPE_INCLINOMETER_3D",
        "SENSOR_TYPE_DISTANCE_1D",
        "SENSOR_TYPE_DISTANCE_2D",
        "SENSOR_TYPE_DISTANCE_3D",
        "SENSOR_TYPE_VOLTAGE",
        "SENSOR_TYPE_CURRENT",
        "SENSOR_TYPE_CAPACITANCE",
        "SENSOR_TYPE_RESISTANCE",
        "SENSOR_TYPE_INDUCTANCE",
        "SENSOR_TYPE_ELECTRICAL_POWER",
        "SENSOR_TYPE_POTENTIOMETER",
        "SENSOR_TYPE_BOOLEAN_SWITCH",
        "SENSOR_TYPE_MULTIVALUE_SWITCH",
        "SENSOR_TYPE_FORCE",
        "SENSOR_TYPE_SCALE",
        "SENSOR_TYPE_PRESSURE",
        "SENSOR_TYPE_STRAIN",
        "SENSOR_TYPE_HUMAN_PRESENCE",
        "SENSOR_TYPE_HUMAN_PROXIMITY",
        "SENSOR_TYPE_TOUCH",
        "SENSOR_TYPE_AMBIENT_LIGHT",
        "SENSOR_TYPE_RFID_SCANNER",
        "SENSOR_TYPE_BARCODE_SCANNER",
        "SENSOR_TYPE_AGGREGATED_DEVICE_ORIENTATION",
        "SENSOR_TYPE_CUSTOM",
    };
    // The value of Custom has to equal the number of names, now 50. This stops the build when a
    // type is added before Custom without its name, but it cannot notice two names in the wrong
    // order, so a new name must go at the same place as its enumerator.
    static_assert(sizeof(names) / sizeof(names[0]) == static_cast<int>(SensorType::Custom),
                  "one name per sensor type");
    // The table leaves out None, so value 1 is at index 0 and Custom, 50, is at index 49, the last
    // one. A value of 0 gives -1 and is caught by the check below, as is a number past Custom that
    // was cast to the enum.
    const int index = static_cast<int>(type) - 1;
    if (index < 0 || index >= static_cast<int>(SensorType::Custom))
        return "SENSOR_TYPE_UNKNOWN";
    return names[index];
}

} // namespace WindowsSensor
