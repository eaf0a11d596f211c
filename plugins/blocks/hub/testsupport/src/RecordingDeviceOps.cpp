#include "HubTest/RecordingDeviceOps.h"

#include "HubTest/Hex.h"

#include <Poco/Format.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace HubTest
{

namespace
{

const std::uint32_t sNoSensor = UINT32_MAX;

std::string floats(const float* values, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        char number[32];
        std::snprintf(number, sizeof number, "%s%g", i ? ", " : "", values[i]);
        text += number;
    }
    return text;
}

RecordingDeviceOps& self(void* instance)
{
    return *static_cast<RecordingDeviceOps*>(instance);
}

} // namespace

// The table's entries: each records its call and returns the scripted status.
struct RecordingDeviceOps::Entries
{
    static int32_t whoami(void* instance, uint8_t* identity)
    {
        RecordingDeviceOps& device = self(instance);
        *identity = device._identity;
        return device.record("whoami", "", sNoSensor);
    }
    static int32_t reset(void* instance) { return self(instance).record("reset", "", sNoSensor); }
    static int32_t setup(void* instance) { return self(instance).record("setup", "", sNoSensor); }
    static int32_t cleanup(void* instance)
    {
        return self(instance).record("cleanup", "", sNoSensor);
    }
    static int32_t load(void* instance, int32_t kind, const uint8_t*, uint32_t size, int32_t verify,
                        int32_t force)
    {
        return self(instance).record(
            "load", Poco::format("%d, %u, %d, %d", kind, size, verify, force), sNoSensor);
    }
    static int32_t poll(void* instance)
    {
        RecordingDeviceOps& device = self(instance);
        const int status = device.record("poll", "", sNoSensor);
        return status < 0 ? status : device.deliverEvents();
    }
    static int32_t selfTest(void* instance, uint32_t sensor)
    {
        return self(instance).record("self_test", std::to_string(sensor), sensor);
    }
    static int32_t getFwInfo(void* instance, kx51xx_fw_info* info)
    {
        RecordingDeviceOps& device = self(instance);
        *info = device._firmwareInfo;
        return device.record("get_fw_info", "", sNoSensor);
    }
    static int32_t pingSensor(void* instance, uint32_t sensor)
    {
        return self(instance).record("ping_sensor", std::to_string(sensor), sensor);
    }
    static int32_t setSystemFlag(void* instance, int32_t on)
    {
        return self(instance).record("set_system_flag", std::to_string(on), sNoSensor);
    }
    static int32_t enableSensor(void* instance, uint32_t sensor, int32_t enable)
    {
        return self(instance).record("enable_sensor", Poco::format("%u, %d", sensor, enable),
                                     sensor);
    }
    static int32_t setPeriod(void* instance, uint32_t sensor, uint32_t period)
    {
        return self(instance).record("set_sensor_period_us", Poco::format("%u, %u", sensor, period),
                                     sensor);
    }
    static int32_t setTimeout(void* instance, uint32_t sensor, uint32_t timeout)
    {
        return self(instance).record("set_sensor_timeout", Poco::format("%u, %u", sensor, timeout),
                                     sensor);
    }
    static int32_t flushSensor(void* instance, uint32_t sensor)
    {
        return self(instance).record("flush_sensor", std::to_string(sensor), sensor);
    }
    static int32_t setBias(void* instance, uint32_t sensor, const float bias[3])
    {
        return self(instance).record("set_sensor_bias",
                                     std::to_string(sensor) + ", " + floats(bias, 3), sensor);
    }
    static int32_t getBias(void* instance, uint32_t sensor, float bias[3])
    {
        RecordingDeviceOps& device = self(instance);
        std::memcpy(bias, device._bias, sizeof device._bias);
        return device.record("get_sensor_bias", std::to_string(sensor), sensor);
    }
    static int32_t setMatrix(void* instance, uint32_t sensor, const float matrix[9])
    {
        return self(instance).record("set_sensor_mounting_matrix",
                                     std::to_string(sensor) + ", " + floats(matrix, 9), sensor);
    }
    static int32_t getData(void* instance, uint32_t sensor, SensorEvent* event)
    {
        *event = SensorEvent{};
        return self(instance).record("get_sensor_data", std::to_string(sensor), sensor);
    }
    static int32_t setConfig(void* instance, uint32_t sensor, int32_t setting, const void* value,
                             uint16_t size)
    {
        const std::uint8_t* bytes = static_cast<const std::uint8_t*>(value);
        return self(instance).record(
            "set_sensor_config",
            Poco::format("%u, %d, %s, %u", sensor, setting, toHex(value, size), unsigned(size)),
            sensor,
            bytes ? std::vector<std::uint8_t>(bytes, bytes + size) : std::vector<std::uint8_t>());
    }
    static int32_t getConfig(void* instance, uint32_t sensor, int32_t setting, void* value,
                             uint16_t size)
    {
        RecordingDeviceOps& device = self(instance);
        const auto answer = device._configs.find({sensor, setting});
        if (answer != device._configs.end() && value)
            std::memcpy(value, answer->second.data(),
                        std::min<std::size_t>(size, answer->second.size()));
        return device.record("get_sensor_config",
                             Poco::format("%u, %d, %u", sensor, setting, unsigned(size)), sensor);
    }
    static int32_t writeRegisters(void* instance, uint32_t sensor, uint16_t address,
                                  const uint8_t* bytes, uint32_t length)
    {
        return self(instance).record(
            "write_register_block",
            Poco::format("%u, %u, %s", sensor, unsigned(address), toHex(bytes, length)), sensor);
    }
    static int32_t readRegisters(void* instance, uint32_t sensor, uint16_t address, uint8_t* bytes,
                                 uint32_t length)
    {
        std::memset(bytes, 0, length);
        return self(instance).record("read_register_block",
                                     Poco::format("%u, %u, %u", sensor, unsigned(address), length),
                                     sensor);
    }
};

RecordingDeviceOps::RecordingDeviceOps()
    : _ops{&Entries::whoami,        &Entries::reset,        &Entries::setup,
           &Entries::cleanup,       &Entries::load,         &Entries::poll,
           &Entries::selfTest,      &Entries::getFwInfo,    &Entries::pingSensor,
           &Entries::setSystemFlag, &Entries::enableSensor, &Entries::setPeriod,
           &Entries::setTimeout,    &Entries::flushSensor,  &Entries::setBias,
           &Entries::getBias,       &Entries::setMatrix,    &Entries::getData,
           &Entries::setConfig,     &Entries::getConfig,    &Entries::writeRegisters,
           &Entries::readRegisters},
      _device{this, &_ops, nullptr}
{
}

void RecordingDeviceOps::setStatus(const std::string& entry, int status)
{
    _statuses[entry] = status;
}

void RecordingDeviceOps::setStatus(const std::string& entry, std::uint32_t sensor, int status)
{
    _sensorStatuses[{entry, sensor}] = status;
}

void RecordingDeviceOps::removeEntry(const std::string& entry)
{
#define HUBTEST_REMOVE(name)                                                                       \
    if (entry == #name)                                                                            \
        _ops.name = nullptr;
    HUBTEST_REMOVE(whoami)
    HUBTEST_REMOVE(reset)
    HUBTEST_REMOVE(setup)
    HUBTEST_REMOVE(cleanup)
    HUBTEST_REMOVE(load)
    HUBTEST_REMOVE(poll)
    HUBTEST_REMOVE(self_test)
    HUBTEST_REMOVE(get_fw_info)
    HUBTEST_REMOVE(ping_sensor)
    HUBTEST_REMOVE(set_system_flag)
    HUBTEST_REMOVE(enable_sensor)
    HUBTEST_REMOVE(set_sensor_period_us)
    HUBTEST_REMOVE(set_sensor_timeout)
    HUBTEST_REMOVE(flush_sensor)
    HUBTEST_REMOVE(set_sensor_bias)
    HUBTEST_REMOVE(get_sensor_bias)
    HUBTEST_REMOVE(set_sensor_mounting_matrix)
    HUBTEST_REMOVE(get_sensor_data)
    HUBTEST_REMOVE(set_sensor_config)
    HUBTEST_REMOVE(get_sensor_config)
    HUBTEST_REMOVE(write_register_block)
    HUBTEST_REMOVE(read_register_block)
#undef HUBTEST_REMOVE
}

void RecordingDeviceOps::setConfig(std::uint32_t sensor, std::int32_t setting,
                                   std::vector<std::uint8_t> bytes)
{
    _configs[{sensor, setting}] = std::move(bytes);
}

std::vector<std::string> RecordingDeviceOps::callTexts(const std::string& entry) const
{
    std::vector<std::string> texts;
    for (const RecordedCall& call : _calls)
        if (entry.empty() || call.entry == entry)
            texts.push_back(call.text);
    return texts;
}

int RecordingDeviceOps::record(const std::string& entry, const std::string& arguments,
                               std::uint32_t sensor, std::vector<std::uint8_t> bytes)
{
    _calls.push_back({entry, entry + "(" + arguments + ")", std::move(bytes)});
    if (_eventsDuring.count(entry) != 0)
        deliverEvents();
    const auto forSensor = _sensorStatuses.find({entry, sensor});
    if (forSensor != _sensorStatuses.end())
        return forSensor->second;
    const auto forAll = _statuses.find(entry);
    return forAll == _statuses.end() ? 0 : forAll->second;
}

int RecordingDeviceOps::deliverEvents()
{
    while (!_events.empty())
    {
        const SensorEvent event = _events.front();
        _events.pop_front();
        if (_device.callback && _device.callback->function)
            _device.callback->function(&event, _device.callback->user);
    }
    return 0;
}

RecordingDeviceClient::RecordingDeviceClient(RecordingDeviceOps& device)
    : DeviceClient(&device, &device.getDevice()), _recording(device)
{
    device.getDevice().callback = getCallback();
}

bool RecordingDeviceClient::getSensorConfig(int sensor, const std::string& setting,
                                            std::string& value)
{
    const std::string* answer =
        _recording.findTextConfig(static_cast<std::uint32_t>(sensor), setting);
    if (!answer)
        return false;
    value = *answer;
    return true;
}

} // namespace HubTest
