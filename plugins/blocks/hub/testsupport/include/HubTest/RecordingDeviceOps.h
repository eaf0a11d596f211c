// A device for tests: an operation table whose entries record their calls
// and return scripted statuses, and a client that drives it.
//
//   HubTest::RecordingDeviceOps device;
//   device.setStatus("enable_sensor", -3);
//   HubTest::RecordingDeviceClient client(device);
//   client.startSensor(1);              // throws "Transport error: ..."
//   device.calls()[0].text;             // "enable_sensor(1, 1)"
#pragma once

#include "Hub/DeviceClient.h"
#include "Hub/device_if.h"

#include <cstdint>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace HubTest
{

struct RecordedCall
{
    std::string entry;
    // "enable_sensor(1, 1)": integers in decimal, floats with %g, value
    // bytes as lower-case hex without blanks.
    std::string text;
    std::vector<std::uint8_t> bytes; // the value bytes of set_sensor_config
};

class RecordingDeviceOps
{
public:
    RecordingDeviceOps();
    RecordingDeviceOps(const RecordingDeviceOps&) = delete;
    RecordingDeviceOps& operator=(const RecordingDeviceOps&) = delete;

    // instance: this object; callback: set by the client that drives it.
    device_if& getDevice() { return _device; }

    // The status an entry returns (0 until set), for every sensor or one.
    void setStatus(const std::string& entry, int status);
    void setStatus(const std::string& entry, std::uint32_t sensor, int status);
    // The entry becomes null.
    void removeEntry(const std::string& entry);

    // Answers of the entries with outputs.
    void setWhoAmI(std::uint8_t identity) { _identity = identity; }
    void setFirmwareInfo(const kx51xx_fw_info& info) { _firmwareInfo = info; }
    void setBias(float x, float y, float z) { _bias[0] = x, _bias[1] = y, _bias[2] = z; }
    // The bytes get_sensor_config writes for (sensor, setting).
    void setConfig(std::uint32_t sensor, std::int32_t setting, std::vector<std::uint8_t> bytes);
    // What the client's getSensorConfig answers for (sensor, setting) text
    // settings, such as the "CUSTOM" description of a custom sensor.
    void setTextConfig(std::uint32_t sensor, const std::string& setting, const std::string& value)
    {
        _textConfigs[{sensor, setting}] = value;
    }
    const std::string* findTextConfig(std::uint32_t sensor, const std::string& setting) const
    {
        const auto found = _textConfigs.find({sensor, setting});
        return found == _textConfigs.end() ? nullptr : &found->second;
    }
    // Events the next poll delivers, in order, through the device's callback.
    void queueEvent(const SensorEvent& event) { _events.push_back(event); }
    // The entry delivers the queued events too, before it returns, as a
    // driver does while it waits for a command's answer.
    void deliverEventsDuring(const std::string& entry) { _eventsDuring.insert(entry); }

    const std::vector<RecordedCall>& calls() const { return _calls; }
    // The texts of the calls of one entry (every entry when empty).
    std::vector<std::string> callTexts(const std::string& entry = "") const;
    void clearCalls() { _calls.clear(); }

private:
    struct Entries;
    friend struct Entries;

    int record(const std::string& entry, const std::string& arguments, std::uint32_t sensor,
               std::vector<std::uint8_t> bytes = {});
    int deliverEvents();

    device_ops _ops;
    device_if _device;
    std::map<std::string, int> _statuses;
    std::map<std::pair<std::string, std::uint32_t>, int> _sensorStatuses;
    std::vector<RecordedCall> _calls;
    std::uint8_t _identity = 0;
    kx51xx_fw_info _firmwareInfo{};
    float _bias[3] = {0.0f, 0.0f, 0.0f};
    std::map<std::pair<std::uint32_t, std::int32_t>, std::vector<std::uint8_t>> _configs;
    std::map<std::pair<std::uint32_t, std::string>, std::string> _textConfigs;
    std::deque<SensorEvent> _events;
    std::set<std::string> _eventsDuring;
};

// A client of a RecordingDeviceOps; start and stop do nothing, and text
// settings are answered from the device's text configurations.
class RecordingDeviceClient : public Hub::DeviceClient
{
public:
    explicit RecordingDeviceClient(RecordingDeviceOps& device);
    void start() override {}
    void stop() override {}
    bool getSensorConfig(int sensor, const std::string& setting, std::string& value) override;

private:
    RecordingDeviceOps& _recording;
};

} // namespace HubTest
