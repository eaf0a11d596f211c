// A device model (radio controller, Bluetooth pod) behind a byte channel in process: writes reach
// the model at once, and a read that finds nothing moves the simulated clock
// on by the channel's time-out instead of waiting, so that a scan of many
// seconds runs in milliseconds. Records what was written, as its base does.
#pragma once

#include "RadioFake/DeviceModel.h"

#include "DeviceIOTest/ScriptChannel.h"
#include "DeviceIOTest/SimulatedTime.h"

#include <memory>

namespace RadioFake
{

class FakeChannel : public DeviceIOTest::ScriptChannel
{
public:
    FakeChannel(std::shared_ptr<DeviceModel> model, DeviceIOTest::SimulatedTime& time,
                int timeoutMilliseconds);

    int read(char* buffer, int length) override;
    int write(const char* buffer, int length) override;

protected:
    ~FakeChannel() override;

private:
    std::shared_ptr<DeviceModel> _model;
    DeviceIOTest::SimulatedTime& _time;
};

} // namespace RadioFake
