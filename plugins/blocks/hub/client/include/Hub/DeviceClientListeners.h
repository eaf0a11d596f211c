// What a device client tells the objects above it: decoded sensor events,
// and the chip's boot reaching its debugger hook.
#pragma once

#include "Hub/sensor_types.h"

namespace Hub
{

class DeviceClient;

// Implemented by the device block; called on the polling thread, inside the poll.
class SensorEventsListener
{
public:
    virtual ~SensorEventsListener() = default;
    virtual void onSensorEvent(const SensorEvent* event) = 0;
};

class DeviceClientListener
{
public:
    virtual ~DeviceClientListener() = default;
    virtual void onDebuggerHook(DeviceClient& client) = 0;
};

} // namespace Hub
