// A radio controller object on the controller model, in process and on
// simulated time.
#pragma once

#include "Tidelink/ControllerV1.h"
#include "Tidelink/ControllerV2.h"
#include "Tidelink/Protocol.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"
#include "RadioFake/FakeChannel.h"
#include "RadioFake/FakeController.h"

#include <Poco/AutoPtr.h>

#include <memory>
#include <string>
#include <vector>

namespace TidelinkTest
{

class ControllerRig
{
public:
    explicit ControllerRig(int generation = 2, int major = 1, int minor = 0,
                           unsigned serial = 0xA12345, int timeout = 0)
        : device(std::make_shared<RadioFake::FakeController>(generation, major, minor, serial)),
          channel(new RadioFake::FakeChannel(device, time,
                                             timeout ? timeout : (generation == 1 ? 200 : 150))),
          protocol(new Tidelink::Protocol)
    {
        protocol->setChannel(channel);
    }

    std::unique_ptr<Tidelink::Controller> make()
    {
        std::unique_ptr<Tidelink::Controller> controller;
        if (device->generation() == 1)
            controller.reset(new Tidelink::ControllerV1(protocol.get()));
        else
            controller.reset(new Tidelink::ControllerV2(protocol.get()));
        channel->takeWritten();
        return controller;
    }

    // The 4-byte bodies of the requests written since the last call.
    std::vector<std::string> requests()
    {
        const std::string written = channel->takeWritten();
        std::vector<std::string> bodies;
        for (std::size_t at = 0; at + 8 <= written.size(); at += 8)
            bodies.push_back(written.substr(at + 4, 4));
        return bodies;
    }

    DeviceIOTest::SimulatedTime time;
    std::shared_ptr<RadioFake::FakeController> device;
    Poco::AutoPtr<RadioFake::FakeChannel> channel;
    Poco::AutoPtr<Tidelink::Protocol> protocol;
};

inline std::string body(int code, int number, int value)
{
    return DeviceIOTest::bytes({code, number, value >> 8, value & 0xFF});
}

} // namespace TidelinkTest
