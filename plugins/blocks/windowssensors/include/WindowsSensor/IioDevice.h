// One Linux IIO device folder read as a system sensor.
//
// The mapping:
// - Type from the file "name": accel_3d an accelerometer, anglvel_3d or
//   gyro_3d a gyrometer, magn_3d a compass, incli_3d an inclinometer,
//   dev_rotation the device orientation, a name starting with "custom" a
//   custom sensor; any other name a sensor of unknown type.
// - A channel's value is (in_<channel>_raw + offset) x scale, offset and
//   scale from in_<channel>_offset/_scale or else from the files of the
//   channel's type (in_accel_scale for accel_x); offset 0 and scale 1 when
//   absent. Acceleration m/s^2 / 9.80665 gives G, angular velocity rad/s x
//   180/pi degrees per second, field strength gauss x 1000 milligauss;
//   heading (in_rot_from_north_magnetic_tilt_comp) and tilts are degrees;
//   in_rot_quaternion_raw holds x, y, z, w. Accuracy is the integer in
//   in_<type>_accuracy_raw; custom values the integers in
//   in_custom_value1_raw to in_custom_value10_raw. A missing or unreadable
//   file is an unreadable field.
// - Friendly name and description from "label", else "name"; model from
//   "name"; manufacturer and serial number from the files "manufacturer"
//   and "serial" of the parent device.
// - Report interval 1000 / in_<type>_sampling_frequency (or
//   sampling_frequency) milliseconds, the minimum from the highest of
//   ..._sampling_frequency_available; setting an interval writes its
//   frequency. Change sensitivity = in_<first channel>_hysteresis in the
//   unit of the sensor's first data field.
// - A device with a raw file that cannot be read is access-denied.
#pragma once

#include "WindowsSensor/SensorTypes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WindowsSensor
{

class IioDevice
{
public:
    explicit IioDevice(const std::string& folder);

    const std::string& getFolder() const { return _folder; }
    SensorType getType() const { return _type; }
    // Whether every raw file of the device can be read.
    bool isReadable() const;

    // A descriptive text; none when the device has no file for it.
    std::optional<std::string> text(PropertyKey key) const;
    // One data field of a report; none when it cannot be read.
    std::optional<PropertyValue> field(DataField field) const;

    std::optional<std::uint32_t> reportInterval() const;
    std::optional<std::uint32_t> minimumReportInterval() const;
    bool setReportInterval(std::uint32_t milliseconds) const;
    // Per field of the sensor's change-sensitivity fields.
    std::optional<FieldValues> changeSensitivity() const;
    bool setChangeSensitivity(double value) const;

    // The trimmed content of a regular file; none when it cannot be read.
    static std::optional<std::string> readFile(const std::string& path);

private:
    std::string path(const std::string& file) const;
    std::optional<double> channel(const std::string& name) const;
    std::optional<std::vector<double>> channelVector(const std::string& name) const;
    std::optional<std::int64_t> integerFile(const std::string& file) const;
    double channelFactor(const std::string& channel, const std::string& kind,
                         double fallback) const;
    std::string frequencyFile(const std::string& suffix) const;

    std::string _folder;
    std::string _name;
    SensorType _type;
    // "accel", "anglvel", ...: the prefix of the device's frequency files.
    std::string _channelType;
};

} // namespace WindowsSensor
