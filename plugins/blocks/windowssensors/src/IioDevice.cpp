#include "WindowsSensor/IioDevice.h"

#include "WindowsSensor/SensorFields.h"

#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace WindowsSensor
{

namespace
{

constexpr double sStandardGravity = 9.80665;
constexpr double sDegreesPerRadian = 180.0 / M_PI;

struct DeviceKind
{
    const char* name;
    SensorType type;
    const char* channelType;
    // The channel of the first data field, and that field's unit per IIO unit.
    const char* firstChannel;
    double firstFactor;
};

const DeviceKind sDeviceKinds[] = {
    {"accel_3d", SensorType::Accelerometer3D, "accel", "accel", 1.0 / sStandardGravity},
    {"anglvel_3d", SensorType::Gyrometer3D, "anglvel", "anglvel", sDegreesPerRadian},
    {"gyro_3d", SensorType::Gyrometer3D, "anglvel", "anglvel", sDegreesPerRadian},
    {"magn_3d", SensorType::Compass3D, "magn", "rot_from_north_magnetic_tilt_comp", 1.0},
    {"incli_3d", SensorType::Inclinometer3D, "incli", "incli", 1.0},
    {"dev_rotation", SensorType::AggregatedDeviceOrientation, "rot", "rot_quaternion", 1.0},
};

const DeviceKind* kindOf(SensorType type)
{
    for (const DeviceKind& kind : sDeviceKinds)
    {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// A scalar data field: its channel and the factor to the field's unit.
struct ChannelField
{
    DataField field;
    const char* channel;
    double factor;
};

const ChannelField sChannelFields[] = {
    {SENSOR_DATA_TYPE_ACCELERATION_X_G, "accel_x", 1.0 / sStandardGravity},
    {SENSOR_DATA_TYPE_ACCELERATION_Y_G, "accel_y", 1.0 / sStandardGravity},
    {SENSOR_DATA_TYPE_ACCELERATION_Z_G, "accel_z", 1.0 / sStandardGravity},
    {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_X_DEGREES_PER_SECOND, "anglvel_x", sDegreesPerRadian},
    {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Y_DEGREES_PER_SECOND, "anglvel_y", sDegreesPerRadian},
    {SENSOR_DATA_TYPE_ANGULAR_VELOCITY_Z_DEGREES_PER_SECOND, "anglvel_z", sDegreesPerRadian},
    {SENSOR_DATA_TYPE_MAGNETIC_HEADING_COMPENSATED_MAGNETIC_NORTH_DEGREES,
     "rot_from_north_magnetic_tilt_comp", 1.0},
    {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_X_MILLIGAUSS, "magn_x", 1000.0},
    {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Y_MILLIGAUSS, "magn_y", 1000.0},
    {SENSOR_DATA_TYPE_MAGNETIC_FIELD_STRENGTH_Z_MILLIGAUSS, "magn_z", 1000.0},
    {SENSOR_DATA_TYPE_TILT_X_DEGREES, "incli_x", 1.0},
    {SENSOR_DATA_TYPE_TILT_Y_DEGREES, "incli_y", 1.0},
    {SENSOR_DATA_TYPE_TILT_Z_DEGREES, "incli_z", 1.0},
};

std::optional<double> parseNumber(const std::string& text)
{
    double value = 0;
    if (!Poco::NumberParser::tryParseFloat(text, value))
        return std::nullopt;
    return value;
}

// The rotation matrix of a unit quaternion, row by row.
std::vector<float> rotationMatrix(double x, double y, double z, double w)
{
    return {static_cast<float>(1 - 2 * (y * y + z * z)), static_cast<float>(2 * (x * y - z * w)),
            static_cast<float>(2 * (x * z + y * w)),     static_cast<float>(2 * (x * y + z * w)),
            static_cast<float>(1 - 2 * (x * x + z * z)), static_cast<float>(2 * (y * z - x * w)),
            static_cast<float>(2 * (x * z - y * w)),     static_cast<float>(2 * (y * z + x * w)),
            static_cast<float>(1 - 2 * (x * x + y * y))};
}

} // namespace

IioDevice::IioDevice(const std::string& folder)
    : _folder(folder), _name(readFile(path("name")).value_or("")), _type(SensorType::None)
{
    for (const DeviceKind& kind : sDeviceKinds)
    {
        if (_name == kind.name)
        {
            _type = kind.type;
            _channelType = kind.channelType;
        }
    }
    if (_name.rfind("custom", 0) == 0)
    {
        _type = SensorType::Custom;
        _channelType = "custom";
    }
}

bool IioDevice::isReadable() const
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(_folder, error))
    {
        const std::string file = entry.path().filename().string();
        if (file.rfind("in_", 0) == 0 && Poco::endsWith(file, std::string("_raw")) &&
            !readFile(entry.path().string()))
            return false;
    }
    return !error;
}

std::optional<std::string> IioDevice::text(PropertyKey key) const
{
    switch (key)
    {
    case SENSOR_PROPERTY_FRIENDLY_NAME:
    case SENSOR_PROPERTY_DESCRIPTION:
        if (auto label = readFile(path("label")))
            return label;
        return readFile(path("name"));
    case SENSOR_PROPERTY_MODEL:
        return readFile(path("name"));
    case SENSOR_PROPERTY_MANUFACTURER:
    case SENSOR_PROPERTY_SERIAL_NUMBER:
    {
        std::error_code error;
        const std::filesystem::path device = std::filesystem::canonical(_folder, error);
        if (error)
            return std::nullopt;
        const char* file = key == SENSOR_PROPERTY_MANUFACTURER ? "manufacturer" : "serial";
        return readFile((device.parent_path() / file).string());
    }
    default:
        return std::nullopt;
    }
}

std::optional<PropertyValue> IioDevice::field(DataField field) const
{
    for (const ChannelField& scalar : sChannelFields)
    {
        if (scalar.field == field)
        {
            if (auto value = channel(scalar.channel))
                return PropertyValue(*value * scalar.factor);
            return std::nullopt;
        }
    }
    if (field == SENSOR_DATA_TYPE_MAGNETOMETER_ACCURACY)
    {
        if (auto value = integerFile("in_" + _channelType + "_accuracy_raw"))
            return PropertyValue(static_cast<std::int32_t>(*value));
        return std::nullopt;
    }
    if (field >= SENSOR_DATA_TYPE_CUSTOM_VALUE1 && field <= SENSOR_DATA_TYPE_CUSTOM_VALUE10)
    {
        const int number = field - SENSOR_DATA_TYPE_CUSTOM_VALUE1 + 1;
        if (auto value = integerFile("in_custom_value" + std::to_string(number) + "_raw"))
            return PropertyValue(static_cast<std::uint32_t>(*value));
        return std::nullopt;
    }
    if (field == SENSOR_DATA_TYPE_QUATERNION || field == SENSOR_DATA_TYPE_ROTATION_MATRIX)
    {
        const auto q = channelVector("rot_quaternion");
        if (!q || q->size() < 4)
            return std::nullopt;
        if (field == SENSOR_DATA_TYPE_ROTATION_MATRIX)
            return PropertyValue(rotationMatrix((*q)[0], (*q)[1], (*q)[2], (*q)[3]));
        return PropertyValue(std::vector<float>(q->begin(), q->begin() + 4));
    }
    return std::nullopt;
}

std::optional<std::uint32_t> IioDevice::reportInterval() const
{
    const auto text = readFile(frequencyFile(""));
    const auto frequency = text ? parseNumber(*text) : std::nullopt;
    if (!frequency || !(*frequency > 0))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::lround(1000.0 / *frequency));
}

std::optional<std::uint32_t> IioDevice::minimumReportInterval() const
{
    const auto text = readFile(frequencyFile("_available"));
    if (!text)
        return std::nullopt;
    double highest = 0;
    Poco::StringTokenizer frequencies(*text, " \t\n", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& frequency : frequencies)
        highest = std::max(highest, parseNumber(frequency).value_or(0));
    if (!(highest > 0))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::lround(1000.0 / highest));
}

bool IioDevice::setReportInterval(std::uint32_t milliseconds) const
{
    // sysfs offers no new files: only an existing one is written.
    const std::string target = frequencyFile("");
    if (milliseconds == 0 || !readFile(target))
        return false;
    std::ofstream file(target);
    file << Poco::NumberFormatter::format(1000.0 / milliseconds);
    file.flush();
    return static_cast<bool>(file);
}

std::optional<FieldValues> IioDevice::changeSensitivity() const
{
    const DeviceKind* kind = kindOf(_type);
    if (!kind)
        return std::nullopt;
    const auto text = readFile(path(std::string("in_") + kind->firstChannel + "_hysteresis"));
    const auto hysteresis = text ? parseNumber(*text) : std::nullopt;
    if (!hysteresis)
        return std::nullopt;
    FieldValues values;
    for (DataField field : sensorFields(_type).changeSensitivity)
        values[field] = *hysteresis * kind->firstFactor;
    return values;
}

bool IioDevice::setChangeSensitivity(double value) const
{
    const DeviceKind* kind = kindOf(_type);
    const std::string target =
        kind ? path(std::string("in_") + kind->firstChannel + "_hysteresis") : "";
    if (!kind || !readFile(target))
        return false;
    std::ofstream file(target);
    file << Poco::NumberFormatter::format(value / kind->firstFactor);
    file.flush();
    return static_cast<bool>(file);
}

std::optional<std::string> IioDevice::readFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
        return std::nullopt;
    return Poco::trim(text);
}

std::string IioDevice::path(const std::string& file) const
{
    return (std::filesystem::path(_folder) / file).string();
}

std::optional<double> IioDevice::channel(const std::string& name) const
{
    const auto text = readFile(path("in_" + name + "_raw"));
    const auto raw = text ? parseNumber(*text) : std::nullopt;
    if (!raw)
        return std::nullopt;
    return (*raw + channelFactor(name, "offset", 0.0)) * channelFactor(name, "scale", 1.0);
}

std::optional<std::vector<double>> IioDevice::channelVector(const std::string& name) const
{
    const auto text = readFile(path("in_" + name + "_raw"));
    if (!text)
        return std::nullopt;
    const double offset = channelFactor(name, "offset", 0.0);
    const double scale = channelFactor(name, "scale", 1.0);
    std::vector<double> values;
    Poco::StringTokenizer numbers(*text, " \t\n", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& number : numbers)
    {
        const auto value = parseNumber(number);
        if (!value)
            return std::nullopt;
        values.push_back((*value + offset) * scale);
    }
    return values;
}

std::optional<std::int64_t> IioDevice::integerFile(const std::string& file) const
{
    const auto text = readFile(path(file));
    Poco::Int64 value = 0;
    if (!text || !Poco::NumberParser::tryParse64(*text, value))
        return std::nullopt;
    return value;
}

double IioDevice::channelFactor(const std::string& channel, const std::string& kind,
                                double fallback) const
{
    if (auto text = readFile(path("in_" + channel + "_" + kind)))
        return parseNumber(*text).value_or(fallback);
    const std::string type = channel.substr(0, channel.find('_'));
    if (auto text = readFile(path("in_" + type + "_" + kind)))
        return parseNumber(*text).value_or(fallback);
    return fallback;
}

std::string IioDevice::frequencyFile(const std::string& suffix) const
{
    const std::string own = path("in_" + _channelType + "_sampling_frequency" + suffix);
    if (!_channelType.empty() && readFile(own))
        return own;
    return path("sampling_frequency" + suffix);
}

} // namespace WindowsSensor
