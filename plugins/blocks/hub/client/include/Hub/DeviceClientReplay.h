// The client of a replayed recording: its device is a queue of sensor
// events, filled with pushEvent and delivered in order by the next poll. Sensor
// commands are accepted and do nothing; the bias reads as zeros.
#pragma once

#include "Hub/DeviceClient.h"

#include <deque>

namespace Hub
{

class DeviceClientReplay : public DeviceClient
{
public:
    DeviceClientReplay();

    void start() override;
    void stop() override;
    void setFirmwareImagePath(int kind, const std::string& path) override;
    void poll() override;
    void dumpFlash(std::uint8_t* buffer) override;

    // Beyond kMaxPending undelivered events the oldest is dropped, with a log line.
    static constexpr std::size_t kMaxPending = 1024;
    void pushEvent(const SensorEvent& event);

private:
    static int32_t replayPoll(void* instance);

    device_if _replayDevice;
    std::deque<SensorEvent> _pending;
};

} // namespace Hub
