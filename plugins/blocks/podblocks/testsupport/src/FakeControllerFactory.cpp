/*
 * Offers the controller model as an attached radio controller: it makes the channel to the model
 * and the controller object matching the model's generation. The factory keeps a reference to the
 * channel made last, through which tests inspect traffic, and holds the switches that make opening
 * or writing fail.
 */
#include "PodBlockTest/FakeControllerFactory.h"

#include "Tidelink/ControllerV1.h"
#include "Tidelink/ControllerV2.h"

#include <Poco/Exception.h>

namespace PodBlockTest
{
namespace
{

class BreakableChannel : public RadioFake::FakeChannel
{
public:
    BreakableChannel(std::shared_ptr<RadioFake::FakeController> device,
                     DeviceIOTest::SimulatedTime& time, int timeout, const bool& broken)
        : FakeChannel(std::move(device), time, timeout), _broken(broken)
    {
    }

    int write(const char* buffer, int length) override
    {
        if (_broken)
            throw Poco::IOException("the radio controller is gone");
        return FakeChannel::write(buffer, length);
    }

private:
    // A reference to the factory's own flag, not a copy, so breakWrites() also reaches channels
    // already handed out. The factory therefore has to outlive every write on them.
    const bool& _broken;
};

} // namespace

FakeControllerFactory::FakeControllerFactory(std::shared_ptr<RadioFake::FakeController> device,
                                             DeviceIOTest::SimulatedTime& time)
    : _device(std::move(device)), _time(time)
{
}

FakeControllerFactory::~FakeControllerFactory() = default;

int FakeControllerFactory::getTimeout() const
{
    return _device->generation() == 1 ? 200 : 150;
}

int FakeControllerFactory::getGeneration() const
{
    return _device->generation();
}

Poco::AutoPtr<Poco::DeviceIO::Channel> FakeControllerFactory::createChannel()
{
    if (!_channelFailure.empty())
    {
        // The message is copied before it is cleared, so exactly one call fails and the next one
        // makes a channel again.
        const std::string message = _channelFailure;
        _channelFailure.clear();
        throw Poco::IOException(message);
    }
    _channel = new BreakableChannel(_device, _time, getTimeout(), _writesBroken);
    // The true argument takes an additional reference: the factory and the caller each own one,
    // and neither release destroys the channel for the other.
    return Poco::AutoPtr<Poco::DeviceIO::Channel>(_channel.get(), true);
}

Tidelink::Controller* FakeControllerFactory::createController(Tidelink::Protocol* protocol)
{
    if (_device->generation() == 1)
        return new Tidelink::ControllerV1(protocol);
    return new Tidelink::ControllerV2(protocol);
}

Poco::Any FakeControllerFactory::getProperty(const std::string& name) const
{
    if (name == "Timeout")
        return getTimeout();
    return Poco::Any();
}

void FakeControllerFactory::breakWrites()
{
    _writesBroken = true;
}

bool FakeControllerFactory::isChannelHeld() const
{
    // One reference is the factory's own, so a count of 2 or more means that someone else still
    // has the channel.
    return _channel && _channel->referenceCount() > 1;
}

} // namespace PodBlockTest
