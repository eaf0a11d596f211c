/*
 * Couples a device model to a scripted channel on simulated time: writes go to the model, and its
 * answers and own frames are queued for reads.
 */
#include "RadioFake/FakeChannel.h"

#include "Poco/DeviceIO/ChannelConfig.h"

namespace RadioFake
{

FakeChannel::FakeChannel(std::shared_ptr<DeviceModel> model, DeviceIOTest::SimulatedTime& time,
                         int timeoutMilliseconds)
    : _model(std::move(model)), _time(time)
{
    setTimeout(timeoutMilliseconds);
}

FakeChannel::~FakeChannel() = default;

int FakeChannel::read(char* buffer, int length)
{
    if (unread().empty())
        queue(_model->tick(_time.now()));
    if (unread().empty())
    {
        // With nothing to read, the simulated clock moves on by the whole timeout, and the model
        // gets one more chance to send.
        _time.advance(config()->timeout());
        queue(_model->tick(_time.now()));
    }
    return ScriptChannel::read(buffer, length);
}

int FakeChannel::write(const char* buffer, int length)
{
    const int taken = ScriptChannel::write(buffer, length);
    queue(_model->feed(std::string(buffer, static_cast<std::size_t>(taken)), _time.now()));
    return taken;
}

} // namespace RadioFake
