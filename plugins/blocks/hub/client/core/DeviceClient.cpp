#include "Hub/DeviceClient.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace Hub
{

void checkDriverStatus(int status, const std::string& message)
{
    if (status >= 0)
        return;
    std::string text = driver_error_string(status);
    if (!message.empty())
        text += ": " + message;
    throw std::runtime_error(text);
}

namespace
{

const char* const sSettingFail = "Device setting command fail";

const char* nameOf(int sensor)
{
    return sensor_type_enum_name(static_cast<std::uint32_t>(sensor));
}

bool readNineFloats(const std::string& value, float (&m)[9])
{
    return std::sscanf(value.c_str(), "%f %f %f %f %f %f %f %f %f", &m[0], &m[1], &m[2], &m[3],
                       &m[4], &m[5], &m[6], &m[7], &m[8]) == 9;
}

// A listener pointer stored under the client's lock, when it has one.
template <class T> void storeLocked(Poco::Mutex* lock, T*& member, T* value)
{
    if (!lock)
    {
        member = value;
        return;
    }
    Poco::Mutex::ScopedLock guard(*lock);
    member = value;
}

} // namespace

DeviceClient::DeviceClient(void* owner, device_if* device)
    : _owner(owner), _device(device), _callback{&DeviceClient::forwardEvent, this}
{
}

DeviceClient::~DeviceClient() = default;

void DeviceClient::setFirmwareImagePath(int, const std::string&) {}

void DeviceClient::setListener(DeviceClientListener* listener)
{
    storeLocked(_lock, _listener, listener);
}

DeviceClientListener* DeviceClient::getListener() const
{
    if (!_lock)
        return _listener;
    Poco::Mutex::ScopedLock guard(*_lock);
    return _listener;
}

void DeviceClient::poll() {}

void DeviceClient::dumpFlash(std::uint8_t*) {}

int DeviceClient::setConfig(int sensor, std::int32_t setting, const void* value, std::uint16_t size)
{
    return callDevice(&device_ops::set_sensor_config, static_cast<std::uint32_t>(sensor), setting,
                      value, size);
}

bool DeviceClient::setSensorConfig(int sensor, const std::string& setting, const std::string& value)
{
    driver_print_message(DRIVER_LOG_DEBUG, "Setting sensor config: setting='%s' value='%s'",
                         setting.c_str(), value.c_str());
    if (setting == "mmatrix" || setting == "mounting_matrix" || setting == "matrix" ||
        setting == "mounting-matrix")
    {
        float matrix[9];
        if (readNineFloats(value, matrix))
            checkDriverStatus(
                setConfig(sensor, DEVICE_SETTING_MOUNTING_MATRIX, matrix, sizeof matrix),
                "Fail to set mounting matrix");
        else
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT, "Invalid argument for 'mmatrix' setting");
        return true;
    }
    if (setting == "fsr")
    {
        unsigned int fsr = 0;
        if (std::sscanf(value.c_str(), "%u", &fsr) == 1)
        {
            const std::uint32_t bytes = fsr;
            checkDriverStatus(setConfig(sensor, DEVICE_SETTING_FSR, &bytes, sizeof bytes),
                              "Fail to set FSR");
        }
        else
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT, "Invalid argument for 'fsr' setting");
        return true;
    }
    if (setting == "powermode")
    {
        unsigned int mode = 0;
        if (std::sscanf(value.c_str(), "%u", &mode) == 1)
        {
            const std::uint8_t byte = static_cast<std::uint8_t>(mode & 0xFF);
            checkDriverStatus(setConfig(sensor, DEVICE_SETTING_POWER_MODE, &byte, 1),
                              "Fail to set power mode");
        }
        else
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT,
                              "Invalid argument for 'powermode' setting");
        return true;
    }
    if (setting == "reset")
    {
        checkDriverStatus(setConfig(sensor, DEVICE_SETTING_RESET, nullptr, 0), "Fail to set reset");
        return true;
    }
    if (setting == "gain" || setting == "soft_iron")
    {
        float matrix[9];
        if (readNineFloats(value, matrix))
            checkDriverStatus(setConfig(sensor, DEVICE_SETTING_GAIN_MATRIX, matrix, sizeof matrix),
                              "Fail to set gain matrix");
        else
            checkDriverStatus(DRIVER_ERROR_BAD_ARGUMENT, "Invalid argument for 'gain' setting");
        return true;
    }
    return false;
}

bool DeviceClient::setSensorSetting(int sensor, const std::string& setting,
                                    const std::string& value)
{
    return setSensorConfig(sensor, setting, value);
}

bool DeviceClient::getSensorConfig(int, const std::string&, std::string&)
{
    return false;
}

bool DeviceClient::selfTest(int sensor)
{
    const int status = callDevice(&device_ops::self_test, static_cast<std::uint32_t>(sensor));
    if (status == DRIVER_ERROR_UNSPECIFIED)
        return false;
    checkDriverStatus(status, "Error during device self-test");
    return status == 0;
}

std::uint8_t DeviceClient::readWhoAmI()
{
    driver_print_message(DRIVER_LOG_DETAIL, "Reading WHOAMI...");
    std::uint8_t identity = 0;
    checkDriverStatus(callDevice(&device_ops::whoami, &identity),
                      "Device Identification fail - Chip ID not recognized");
    return identity;
}

void DeviceClient::getFirmwareInfo(kx51xx_fw_info& info)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Getting fw info...");
    checkDriverStatus(callDevice(&device_ops::get_fw_info, &info),
                      "Device Identification fail - FW info not available");
}

bool DeviceClient::pingSensor(int sensor)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Ping sensor %s...", nameOf(sensor));
    const int status = callDevice(&device_ops::ping_sensor, static_cast<std::uint32_t>(sensor));
    if (status == DRIVER_ERROR_UNSPECIFIED || status == DRIVER_ERROR_BAD_ARGUMENT)
        return false;
    checkDriverStatus(status, sSettingFail);
    return true;
}

void DeviceClient::startSensor(int sensor)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Starting sensor %s...", nameOf(sensor));
    checkDriverStatus(
        callDevice(&device_ops::enable_sensor, static_cast<std::uint32_t>(sensor), std::int32_t(1)),
        sSettingFail);
}

void DeviceClient::stopSensor(int sensor)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Stopping sensor %s...", nameOf(sensor));
    checkDriverStatus(
        callDevice(&device_ops::enable_sensor, static_cast<std::uint32_t>(sensor), std::int32_t(0)),
        sSettingFail);
}

void DeviceClient::setSensorPeriodUs(int sensor, std::uint32_t microseconds)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Setting period %luus for sensor %s...",
                         static_cast<unsigned long>(microseconds), nameOf(sensor));
    checkDriverStatus(callDevice(&device_ops::set_sensor_period_us,
                                 static_cast<std::uint32_t>(sensor), microseconds),
                      sSettingFail);
}

void DeviceClient::setSensorPeriodMs(int sensor, std::uint32_t milliseconds)
{
    // A period beyond what the device takes is sent as its longest, not wrapped.
    const std::uint64_t microseconds =
        std::min<std::uint64_t>(std::uint64_t(milliseconds) * 1000, UINT32_MAX);
    setSensorPeriodUs(sensor, static_cast<std::uint32_t>(microseconds));
}

void DeviceClient::setSensorBias(int sensor, float x, float y, float z)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Setting bias { %f , %f, %f } for sensor %s...", x, y,
                         z, nameOf(sensor));
    const float bias[3] = {x, y, z};
    checkDriverStatus(
        callDevice(&device_ops::set_sensor_bias, static_cast<std::uint32_t>(sensor), bias),
        sSettingFail);
}

void DeviceClient::getSensorBias(int sensor, float& x, float& y, float& z)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Getting bias for sensor %s...", nameOf(sensor));
    float bias[3] = {0.0f, 0.0f, 0.0f};
    checkDriverStatus(
        callDevice(&device_ops::get_sensor_bias, static_cast<std::uint32_t>(sensor), bias),
        sSettingFail);
    x = bias[0];
    y = bias[1];
    z = bias[2];
}

void DeviceClient::setSensorMountingMatrix(int sensor, const std::array<float, 9>& m)
{
    driver_print_message(
        DRIVER_LOG_DETAIL,
        "Setting matrix { %f , %f, %f ; %f , %f, %f ;%f , %f, %f } for sensor %s...", m[0], m[1],
        m[2], m[3], m[4], m[5], m[6], m[7], m[8], nameOf(sensor));
    const bool inRange =
        std::all_of(m.begin(), m.end(), [](float v) { return v >= -1.0f && v <= 1.0f; });
    const int status = inRange ? callDevice(&device_ops::set_sensor_mounting_matrix,
                                            static_cast<std::uint32_t>(sensor), m.data())
                               : DRIVER_ERROR_BAD_ARGUMENT;
    checkDriverStatus(status, sSettingFail);
}

void DeviceClient::pollEvents()
{
    checkDriverStatus(callDevice(&device_ops::poll), "Error polling device");
}

bool DeviceClient::querySensorConfig(int sensor, const std::string& setting, std::string& value)
{
    return getSensorConfig(sensor, setting, value);
}

void DeviceClient::setSensorEventsListener(SensorEventsListener* listener)
{
    storeLocked(_lock, _eventsListener, listener);
}

void DeviceClient::forwardEvent(const SensorEvent* event, void* user)
{
    // Called from inside the device's poll, on the polling thread, which
    // already holds the lock when there is one.
    DeviceClient* client = static_cast<DeviceClient*>(user);
    if (client && client->_eventsListener && event)
        client->_eventsListener->onSensorEvent(event);
}

} // namespace Hub
