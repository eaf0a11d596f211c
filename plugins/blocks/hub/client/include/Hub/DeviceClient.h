// The connection through which a device block drives one sensor hub: each
// operation calls one entry of the device's operation table and turns a
// failing status into a std::runtime_error. Events come back synchronously,
// inside pollEvents, through the events listener.
#pragma once

#include "Hub/DeviceClientListeners.h"
#include "Hub/device_if.h"
#include "Hub/driver_status.h"

#include <Poco/Mutex.h>

#include <array>
#include <cstdint>
#include <string>

namespace Hub
{

// Throws std::runtime_error "<status text>: <message>" (the status text alone
// for an empty message) when status is negative.
void checkDriverStatus(int status, const std::string& message);

class DeviceClient
{
public:
    // The device is not owned; owner is kept for derived clients only.
    DeviceClient(void* owner, device_if* device);
    virtual ~DeviceClient();
    DeviceClient(const DeviceClient&) = delete;
    DeviceClient& operator=(const DeviceClient&) = delete;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void setFirmwareImagePath(int kind, const std::string& path);
    virtual void setListener(DeviceClientListener* listener);
    virtual void poll();
    virtual void dumpFlash(std::uint8_t* buffer);
    // The text settings: false for a setting the client does not know.
    virtual bool setSensorConfig(int sensor, const std::string& setting, const std::string& value);
    virtual bool setSensorSetting(int sensor, const std::string& setting, const std::string& value);
    virtual bool getSensorConfig(int sensor, const std::string& setting, std::string& value);
    // False for a failed self-test (status -1 or positive).
    virtual bool selfTest(int sensor);

    std::uint8_t readWhoAmI();
    void getFirmwareInfo(kx51xx_fw_info& info);
    // False when the sensor is absent (status -1 or -11).
    bool pingSensor(int sensor);
    void startSensor(int sensor);
    void stopSensor(int sensor);
    void setSensorPeriodUs(int sensor, std::uint32_t microseconds);
    void setSensorPeriodMs(int sensor, std::uint32_t milliseconds);
    void setSensorBias(int sensor, float x, float y, float z);
    void getSensorBias(int sensor, float& x, float& y, float& z);
    // Every value in [-1, 1], else "Invalid arguments" without a device call.
    void setSensorMountingMatrix(int sensor, const std::array<float, 9>& matrix);
    void pollEvents();
    bool querySensorConfig(int sensor, const std::string& setting, std::string& value);

    // Null stops delivery: events are then dropped.
    void setSensorEventsListener(SensorEventsListener* listener);

protected:
    void* getOwner() const { return _owner; }
    device_if* getDevice() const { return _device; }
    // The record a derived client hands to its device.
    device_event_cb* getCallback() { return &_callback; }
    DeviceClientListener* getListener() const;
    // Serialises every base operation when set; not owned.
    void setLock(Poco::Mutex* lock) { _lock = lock; }

    // One device call under the lock; a null entry gives "Not implemented".
    template <class Entry, class... Args> int callDevice(Entry device_ops::*entry, Args... args);
    int setConfig(int sensor, std::int32_t setting, const void* value, std::uint16_t size);

private:
    static void forwardEvent(const SensorEvent* event, void* user);

    void* _owner;
    device_if* _device;
    device_event_cb _callback;
    DeviceClientListener* _listener = nullptr;
    Poco::Mutex* _lock = nullptr;
    SensorEventsListener* _eventsListener = nullptr;
};

template <class Entry, class... Args>
int DeviceClient::callDevice(Entry device_ops::*entry, Args... args)
{
    if (!_device || !_device->ops || !(_device->ops->*entry))
        return DRIVER_ERROR_NOT_IMPLEMENTED;
    if (!_lock)
        return (_device->ops->*entry)(_device->instance, args...);
    Poco::Mutex::ScopedLock guard(*_lock);
    return (_device->ops->*entry)(_device->instance, args...);
}

} // namespace Hub
