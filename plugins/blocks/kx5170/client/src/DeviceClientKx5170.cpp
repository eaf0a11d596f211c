#include "Hub/DeviceClientKx5170.h"

#include "Hub/HostAdapterClient.h"
#include "Hub/byte_order.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <stdexcept>

namespace Hub
{

namespace
{

const int kAccelerometer = 32;
const int kGyroscope = 33;
const int kXtimu = 38;
const std::int32_t kSettingRange = 129;
const std::int32_t kSettingBandwidth = 130;
const std::int32_t kSettingCustom = 131;
const std::int32_t kSettingTemperature = 132;
const std::size_t kLargestCustom = 63;

const char* enumNameOf(int sensor)
{
    return sensor_type_enum_name(static_cast<std::uint32_t>(sensor));
}

bool isOneOf(int sensor, std::initializer_list<int> sensors)
{
    for (int s : sensors)
        if (s == sensor)
            return true;
    return false;
}

bool isAccelerometer(int sensor)
{
    return isOneOf(sensor, {1, 32});
}

bool isGyroscope(int sensor)
{
    return isOneOf(sensor, {4, 16, 33});
}

// One row of the range and bandwidth settings.
struct TableSetting
{
    int target;
    std::int32_t setting;
    std::initializer_list<const char*> values;
    const char* failure;
};

const TableSetting kAccelRange{
    kAccelerometer, kSettingRange, {"2", "4", "8", "16"}, "Fail to set FSR for acc sensor"};
const TableSetting kAccelBandwidth{kAccelerometer,
                                   kSettingBandwidth,
                                   {"420", "218", "99", "45", "21", "10", "5"},
                                   "Fail to set BW for acc sensor"};
const TableSetting kGyroRange{
    kGyroscope, kSettingRange, {"250", "500", "1000", "2000"}, "Fail to set FSR for gyro sensor"};
const TableSetting kGyroBandwidth{kGyroscope,
                                  kSettingBandwidth,
                                  {"176", "92", "41", "20", "10", "5"},
                                  "Fail to set BW for gyro sensor"};

// The PID parameters of the XTIMU.
struct PidSetting
{
    const char* key;
    std::int32_t setting;
    const char* failure;
};

const PidSetting kPidSettings[] = {
    {"prop", 133, "Fail to set PID proportional paramter for XTIMU"},
    {"intg", 134, "Fail to set PID integral parameter  for XTIMU"},
    {"deri", 135, "Fail to set PID derivative parameter for XTIMU"},
    {"rpid", 136, "Fail to config PID status report for XTIMU"},
};

const PidSetting* pidSettingOf(const std::string& key)
{
    for (const PidSetting& s : kPidSettings)
        if (key == s.key)
            return &s;
    return nullptr;
}

void logUpdate(int sensor, const std::string& key, const std::string& value)
{
    driver_print_message(DRIVER_LOG_DEBUG, "Updating KX51xx sensor %s configuration(%s=%s)",
                         enumNameOf(sensor), key.c_str(), value.c_str());
}

// A library conversion, with its errors in the texts users know ("stoi", "stof").
template <class Parse>
auto readNumber(const std::string& value, const std::string& name, Parse parse)
    -> decltype(parse(value))
{
    try
    {
        return parse(value);
    }
    catch (const std::invalid_argument&)
    {
        throw std::invalid_argument("invalid " + name + " argument");
    }
    catch (const std::out_of_range&)
    {
        throw std::out_of_range(name + " argument out of range");
    }
}

// The parameter in millionths; values that do not fit 32 bits (and NaN or
// infinity) are refused rather than converted into an undefined number.
std::int32_t toMillionths(float value)
{
    const float scaled = value * 1000000.0f;
    if (!std::isfinite(scaled) || scaled >= 2147483648.0f || scaled < -2147483648.0f)
        throw std::out_of_range("stof argument out of range");
    return static_cast<std::int32_t>(scaled);
}

} // namespace

DeviceClientKx5170::DeviceClientKx5170(HostAdapterClient& adapter, const std::string& flashPath,
                                       const std::string& sramPath, const std::string& kpx4Path,
                                       bool debug)
    : DeviceClientKx51xx(adapter, {flashPath, sramPath, "", kpx4Path, "", ""})
{
    kx51xx_init_kx5170(&getDriver(), &adapter.getHostSerif(), getCallback(), getBuffer(),
                       kBufferSize, debug ? 1 : 0);
}

void DeviceClientKx5170::poll()
{
    checkDriverStatus(kx51xx_poll_watchdog(&getDriver()), "Watchdog polling fail");
}

bool DeviceClientKx5170::selfTest(int sensor)
{
    const int status = callDevice(&device_ops::self_test, static_cast<std::uint32_t>(sensor));
    // These tests stop the chip.
    if (isOneOf(sensor, {1, 4, 32, 33}))
        start();
    if (status == DRIVER_SUCCESS)
        return true;
    if (status == DRIVER_ERROR_UNSPECIFIED)
        return false;
    checkDriverStatus(status, "Device setting command fail");
    return false;
}

bool DeviceClientKx5170::setSensorSetting(int sensor, const std::string& key,
                                          const std::string& value)
{
    if (key == "fsr" || key == "bw")
        return setTableSetting(sensor, key, value);
    if (key == "temp")
    {
        logUpdate(sensor, key, value);
        setTemperature(value);
        return true;
    }
    if (pidSettingOf(key))
    {
        logUpdate(sensor, key, value);
        if (sensor != kXtimu)
            return false;
        setPidParameter(key, value);
        return true;
    }
    if (key == "CUSTOM")
        return setCustom(sensor, value);
    return setSensorConfig(sensor, key, value);
}

bool DeviceClientKx5170::setTableSetting(int sensor, const std::string& key,
                                         const std::string& value)
{
    logUpdate(sensor, key, value);
    const bool range = key == "fsr";
    const TableSetting* table = nullptr;
    if (isAccelerometer(sensor))
        table = range ? &kAccelRange : &kAccelBandwidth;
    else if (isGyroscope(sensor))
        table = range ? &kGyroRange : &kGyroBandwidth;
    if (!table)
        return false;
    for (const char* listed : table->values)
    {
        if (value != listed)
            continue;
        const auto number = static_cast<std::uint16_t>(std::stoul(value));
        std::uint8_t bytes[2];
        hub_put_u16_le(bytes, number);
        checkDriverStatus(setConfig(table->target, table->setting, bytes, 2), table->failure);
        return true;
    }
    return false;
}

bool DeviceClientKx5170::setCustom(int sensor, const std::string& value)
{
    if (value.size() > kLargestCustom)
        return false;
    driver_print_message(
        DRIVER_LOG_DEBUG, "Updating KX51xx sensor %s configuration (CUSTOM=%s [%d])",
        enumNameOf(sensor), hexDump(value).c_str(), static_cast<int>(value.size()));
    checkDriverStatus(
        setConfig(sensor, kSettingCustom, value.data(), static_cast<std::uint16_t>(value.size())),
        "Fail to set the buffer for the sensor");
    return true;
}

void DeviceClientKx5170::setTemperature(const std::string& value)
{
    const auto byte = static_cast<std::uint8_t>(
        readNumber(value, "stoi", [](const std::string& v) { return std::stoi(v); }) & 0xFF);
    driver_print_message(DRIVER_LOG_DEBUG, "setSensorConfigXTIMUPIDTemp %d ", byte);
    checkDriverStatus(setConfig(kXtimu, kSettingTemperature, &byte, 1),
                      "Fail to set PID temperature for XTIMU");
}

void DeviceClientKx5170::setPidParameter(const std::string& key, const std::string& value)
{
    const PidSetting& setting = *pidSettingOf(key);
    const float number =
        readNumber(value, "stof", [](const std::string& v) { return std::stof(v); });
    const std::int32_t millionths = toMillionths(number);
    driver_print_message(DRIVER_LOG_DEBUG, "setSensorConfigXTIMUPIDParameter %f %d ", number,
                         millionths);
    std::uint8_t bytes[4];
    hub_put_u32_le(bytes, static_cast<std::uint32_t>(millionths));
    checkDriverStatus(setConfig(kXtimu, setting.setting, bytes, 4), setting.failure);
}

bool DeviceClientKx5170::getSensorConfig(int sensor, const std::string& key, std::string& value)
{
    driver_print_message(DRIVER_LOG_DEBUG, "Retrieving KX51xx sensor %s configuration(%s)",
                         enumNameOf(sensor), key.c_str());
    std::int32_t setting = 0;
    const bool motion = isAccelerometer(sensor) || isGyroscope(sensor);
    if (key == "fsr" && motion)
        setting = kSettingRange;
    else if (key == "bw" && motion)
        setting = kSettingBandwidth;
    else if (key == "CUSTOM")
        setting = kSettingCustom;
    else
        return false;
    std::uint8_t answer[64] = {};
    const int status =
        callDevice(&device_ops::get_sensor_config, static_cast<std::uint32_t>(sensor), setting,
                   static_cast<void*>(answer), std::uint16_t(sizeof answer));
    checkDriverStatus(status, "Fail retrieving sensor configuration");
    value.clear();
    if (setting == kSettingCustom)
    {
        value.assign(reinterpret_cast<const char*>(answer), static_cast<std::size_t>(status));
        return true;
    }
    if (status > 2)
        return false;
    value = std::to_string(hub_get_u16_le(answer));
    return true;
}

} // namespace Hub
