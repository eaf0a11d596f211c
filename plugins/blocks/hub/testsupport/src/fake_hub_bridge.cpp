// The bridge board with the sensor-hub chip behind it on a pseudo-terminal,
// for tests that need it in another process:
//   fake_hub_bridge [--info HEX] [--baud RATE] [--whoami HEX] [--link PATH]
//                   [--sensors ID,ID...] [--sample ID:HEX]
// --info: the 15 bytes of the information block (version, transfer limits);
// --baud: the only line rate the board hears (2000000 unless given);
// --whoami: the chip's identity (91 unless given);
// --sensors: chip ids that answer their ping (only the system, 0, unless given);
// --sample: the payload of a chip id's data frames (repeatable).
// Prints the slave path, then READY; runs until SIGTERM or SIGINT.
#include "HubFake/BridgePeer.h"
#include "HubFake/FakeKx5170.h"
#include "RadioFake/PeerProgram.h"

#include "DeviceIOTest/Bytes.h"
#include "Poco/DeviceIO/Timing.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <iostream>
#include <memory>
#include <utility>
#include <vector>

namespace
{

struct Options
{
    std::string info = HubFake::BridgePeer::defaultInfo();
    std::uint32_t baud = HubFake::BridgePeer::kDefaultRate;
    std::string link;
    std::uint8_t whoami = 0x91;
    std::vector<int> sensors;
    std::vector<std::pair<int, std::string>> samples;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (const auto& [name, value] : RadioFake::peerOptions(argc, argv))
    {
        if (name == "--info")
            options.info = DeviceIOTest::fromHex(value);
        else if (name == "--baud")
            options.baud = Poco::NumberParser::parseUnsigned(value);
        else if (name == "--whoami")
            options.whoami = static_cast<std::uint8_t>(Poco::NumberParser::parseHex(value));
        else if (name == "--link")
            options.link = value;
        else if (name == "--sensors")
        {
            for (const std::string& id :
                 Poco::StringTokenizer(value, ",", Poco::StringTokenizer::TOK_TRIM))
                options.sensors.push_back(static_cast<int>(Poco::NumberParser::parseUnsigned(id)));
        }
        else if (name == "--sample")
        {
            const std::string::size_type colon = value.find(':');
            if (colon == std::string::npos)
                throw Poco::InvalidArgumentException("--sample wants ID:HEX", value);
            options.samples.emplace_back(
                static_cast<int>(Poco::NumberParser::parseUnsigned(value.substr(0, colon))),
                DeviceIOTest::fromHex(value.substr(colon + 1)));
        }
        else
            throw Poco::InvalidArgumentException("unknown option", name);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        const Options options = parse(argc, argv);
        auto chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi,
                                                          Poco::DeviceIO::Clock::now());
        chip->setWhoAmI(options.whoami);
        for (int id : options.sensors)
            chip->firmware().setPing(id, 1);
        for (const auto& [id, payload] : options.samples)
            chip->firmware().setSample(id, payload);
        RadioFake::servePeerUntilStopped(
            std::make_shared<HubFake::BridgePeer>(chip, options.info, options.baud), options.link);
        return 0;
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << "fake_hub_bridge: " << e.displayText() << std::endl;
        return 2;
    }
}
