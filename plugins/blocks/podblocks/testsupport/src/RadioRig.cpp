/*
 * Ties the controller model, simulated time and factory together and registers a source that
 * offers the factory to pod blocks. Tests then add pods, silence or unplug the controller, and
 * read back what a block wrote.
 */
#include "PodBlockTest/RadioRig.h"

#include "DeviceIOTest/Bytes.h"

#include <Poco/Exception.h>

namespace PodBlockTest
{

RadioRig::RadioRig(int generation, int major, int minor, unsigned serial)
    : device(std::make_shared<RadioFake::FakeController>(generation, major, minor, serial)),
      factory(new FakeControllerFactory(device, time)),
      _source(
          [this]
          {
              // The list is built anew on each call, so unplug() takes effect at the next
              // enumeration; a channel already open is not touched by it.
              Weft::Blocks::PodBlocks::ControllerSource::Factories factories;
              if (_attached)
                  factories.push_back(factory);
              return factories;
          })
{
}

RadioRig::~RadioRig() = default;

RadioFake::FakePod& RadioRig::addPod(unsigned serial, int generation, int hardwareType, int major,
                                     int minor)
{
    return device->addPod(RadioFake::FakePod(generation, serial, 0, hardwareType, major, minor));
}

RadioFake::FakePod& RadioRig::pod(unsigned serial)
{
    RadioFake::FakePod* found = device->pod(serial);
    if (!found)
        throw Poco::NotFoundException("no pod model with that serial");
    return *found;
}

void RadioRig::silence(bool silent)
{
    device->faults().silent = silent;
    RadioFake::FakeChannel* channel = factory->channel();
    // Reading the waiting bytes away here keeps a block from still receiving answers sent before
    // the silence.
    if (silent && channel && !channel->unread().empty())
    {
        std::string dropped;
        channel->readString(dropped, static_cast<int>(channel->unread().size()));
    }
}

std::vector<std::string> RadioRig::requests()
{
    std::vector<std::string> bodies;
    if (!factory->channel())
        return bodies;
    const std::string written = factory->channel()->takeWritten();
    // Requests are taken as 8 bytes each, with the body in the last 4. 16 bytes give the bodies at
    // 4 and 12; an incomplete request at the end is left out.
    for (std::size_t at = 0; at + 8 <= written.size(); at += 8)
        bodies.push_back(written.substr(at + 4, 4));
    return bodies;
}

std::string body(int code, int number, int value)
{
    // The value goes high byte first: 0x1234 becomes 0x12, 0x34.
    return DeviceIOTest::bytes({code, number, value >> 8, value & 0xFF});
}

} // namespace PodBlockTest
