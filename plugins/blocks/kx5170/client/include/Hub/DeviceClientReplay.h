// The client of a replayed recording: its device is a mailbox of one sensor
// event, filled with pushEvent and delivered by the next poll. Sensor
// commands are accepted and do nothing; the bias reads as zeros.
#pragma once

#include "Hub/DeviceClient.h"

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

    // Replaces any event not yet delivered.
    void pushEvent(const SensorEvent& event);

private:
    static int32_t replayPoll(void* instance);

    device_if _replayDevice;
    bool _pending = false;
    SensorEvent _event{};
};

} // namespace Hub
