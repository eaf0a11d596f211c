// A radio controller as the enumeration would list it, played by the
// controller model in process on simulated time.
#pragma once

#include "Tidelink/ControllerFactory.h"

#include "DeviceIOTest/SimulatedTime.h"
#include "RadioFake/FakeChannel.h"
#include "RadioFake/FakeController.h"

#include <memory>

namespace PodBlockTest
{

class FakeControllerFactory : public Tidelink::ControllerFactory
{
public:
    FakeControllerFactory(std::shared_ptr<RadioFake::FakeController> device,
                          DeviceIOTest::SimulatedTime& time);

    int getTimeout() const override;
    int getGeneration() const override;
    std::string getDeviceName() const override { return "fake radio controller"; }
    Poco::AutoPtr<Poco::DeviceIO::Channel> createChannel() override;
    Tidelink::Controller* createController(Tidelink::Protocol* protocol) override;
    Poco::Any getProperty(const std::string& name) const override;

    // The channel made last; null before.
    RadioFake::FakeChannel* channel() { return _channel.get(); }
    // Whether anyone but this factory still holds that channel.
    bool isChannelHeld() const;
    // The next createChannel() fails with this Poco::IOException message.
    void failNextChannel(const std::string& message) { _channelFailure = message; }
    // From now on every write on the channel fails with Poco::IOException,
    // as on a controller that was pulled out.
    void breakWrites();

protected:
    ~FakeControllerFactory() override;

private:
    std::shared_ptr<RadioFake::FakeController> _device;
    DeviceIOTest::SimulatedTime& _time;
    Poco::AutoPtr<RadioFake::FakeChannel> _channel;
    std::string _channelFailure;
    bool _writesBroken = false;
};

} // namespace PodBlockTest
