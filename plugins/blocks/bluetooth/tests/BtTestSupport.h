// A Bluetooth pod model in process, on simulated time, offered to every
// Bluetooth block of the test program as the port it opens; and helpers to
// reach block properties.
#pragma once

#include "Weft/Blocks/Bluetooth/BtPortOpener.h"

#include "DeviceIOTest/SimulatedTime.h"
#include "RadioFake/FakeBtPod.h"
#include "RadioFake/FakeChannel.h"
#include "RadioFake/ProtocolLoggers.h"

#include "BlockTest/BlockHarness.h"
#include "Weft/Core/AbstractProperty.h"

#include <Poco/Exception.h>

#include <memory>
#include <string>
#include <vector>

namespace BtTest
{

// The model's channel, which can be made to fail as a link that broke.
class PodChannel : public RadioFake::FakeChannel
{
public:
    using FakeChannel::FakeChannel;

    bool failWrites = false;

    int write(const char* buffer, int length) override
    {
        if (failWrites)
            throw Poco::IOException("the link is gone");
        return FakeChannel::write(buffer, length);
    }
};

class InProcessPod
{
public:
    explicit InProcessPod(RadioFake::FakeBtPod::Kind kind,
                          const std::string& portName = "/dev/rfcomm0")
        : model(std::make_shared<RadioFake::FakeBtPod>(kind)), _portName(portName),
          _opener([this](Poco::DeviceIO::Serial::SerialConfig& config) { return open(config); })
    {
    }

    // Whether a block still holds the channel made last.
    bool isChannelHeld() const { return channel && channel->referenceCount() > 1; }
    // Takes what the pod sent and the block did not read (echoes of blind writes).
    void drain()
    {
        std::string taken;
        while (channel && !channel->unread().empty())
            channel->readString(taken, 4096);
    }
    // The 4-byte bodies heard with the given code and register.
    int countRequests(int code, int number, int value)
    {
        int count = 0;
        for (const std::string& body : model->takeRequests())
            if (body == std::string{static_cast<char>(code), static_cast<char>(number),
                                    static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)})
                ++count;
        return count;
    }

    DeviceIOTest::SimulatedTime time;
    std::shared_ptr<RadioFake::FakeBtPod> model;
    Poco::AutoPtr<PodChannel> channel;
    int opened = 0;
    int lastTimeout = 0;

private:
    Poco::AutoPtr<Poco::DeviceIO::Channel> open(Poco::DeviceIO::Serial::SerialConfig& config)
    {
        if (config.name() != _portName)
            throw Poco::FileNotFoundException(config.name() + ": No such file or directory");
        ++opened;
        lastTimeout = config.timeout();
        channel = new PodChannel(model, time, config.timeout());
        return Poco::AutoPtr<Poco::DeviceIO::Channel>(channel, true);
    }

    std::string _portName;
    Weft::Blocks::Bluetooth::BtPortOpener::Scope _opener;
};

inline bool writable(const BlockTest::TestedBlock& block, const std::string& name)
{
    return block.filter().getProperty(name).isWritable();
}

// Whether some log line since the harness was made holds the text.
inline bool logged(const BlockTest::BlockHarness& harness, const std::string& text)
{
    for (const std::string& line : harness.logTexts())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

} // namespace BtTest
