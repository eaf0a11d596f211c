#include "Hub/DeviceClientReplay.h"

namespace Hub
{

namespace
{

int32_t accept1(void*, uint32_t)
{
    return 0;
}

int32_t accept2(void*, uint32_t, int32_t)
{
    return 0;
}

int32_t acceptPeriod(void*, uint32_t, uint32_t)
{
    return 0;
}

int32_t acceptFloats(void*, uint32_t, const float*)
{
    return 0;
}

int32_t zeroBias(void*, uint32_t, float bias[3])
{
    bias[0] = bias[1] = bias[2] = 0.0f;
    return 0;
}

} // namespace

int32_t DeviceClientReplay::replayPoll(void* instance)
{
    DeviceClientReplay* client = static_cast<DeviceClientReplay*>(instance);
    device_event_cb* callback = client->_replayDevice.callback;
    // Only what was pending when the poll began: a listener that pushes the
    // next event keeps it for the next poll.
    for (std::size_t count = client->_pending.size(); count > 0 && !client->_pending.empty();
         --count)
    {
        const SensorEvent event = client->_pending.front();
        client->_pending.pop_front();
        if (callback && callback->function)
            callback->function(&event, callback->user);
    }
    return 0;
}

namespace
{

device_ops makeReplayOps(int32_t (*poll)(void*))
{
    device_ops ops{};
    ops.poll = poll;
    ops.enable_sensor = accept2;
    ops.set_sensor_period_us = acceptPeriod;
    ops.set_sensor_timeout = acceptPeriod;
    ops.flush_sensor = accept1;
    ops.set_sensor_bias = acceptFloats;
    ops.get_sensor_bias = zeroBias;
    ops.set_sensor_mounting_matrix = acceptFloats;
    return ops;
}

} // namespace

DeviceClientReplay::DeviceClientReplay() : DeviceClient(nullptr, &_replayDevice)
{
    static const device_ops replayOps = makeReplayOps(&DeviceClientReplay::replayPoll);
    _replayDevice.instance = this;
    _replayDevice.ops = &replayOps;
    _replayDevice.callback = getCallback();
}

void DeviceClientReplay::start() {}

void DeviceClientReplay::stop() {}

void DeviceClientReplay::setFirmwareImagePath(int, const std::string&) {}

void DeviceClientReplay::poll() {}

void DeviceClientReplay::dumpFlash(std::uint8_t*) {}

void DeviceClientReplay::pushEvent(const SensorEvent& event)
{
    if (_pending.size() >= kMaxPending)
    {
        driver_print_message(DRIVER_LOG_WARNING,
                             "Replay: %u events not polled, the oldest is dropped",
                             static_cast<unsigned>(_pending.size()));
        _pending.pop_front();
    }
    _pending.push_back(event);
}

} // namespace Hub
