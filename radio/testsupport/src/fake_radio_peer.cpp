// A radio controller with its pods, or a Bluetooth pod, on a pseudo-terminal,
// for tests that need the device in another process:
//   fake_radio_peer [--generation 1|2] [--pods A00012:2,A00013:4:2.0:HEX]
//                   [--busy 3,5] [--link PATH] [--pair A00014:300] [--log PATH]
//   fake_radio_peer --bt vktnrplz|t2 [--link PATH]
// A pod is SERIAL:GENERATION, optionally with its firmware MAJOR.MINOR and
// the hexadecimal sample bytes of its data frames (bytes 3 onward).
// --pair: the next pairing hears that serial after the milliseconds given.
// --log: one line per write request received ("ctrl 01 83E8",
// "pod A00012 86 0105").
// Prints the slave path, then READY; runs until SIGTERM or SIGINT.
#include "RadioFake/FakeBtPod.h"
#include "RadioFake/FakeController.h"
#include "RadioFake/PeerProgram.h"

#include "DeviceIOTest/Bytes.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>

namespace
{

struct Options
{
    int generation = 2;
    std::string pods;
    std::string busy;
    std::string link;
    std::string bt;
    std::string pair;
    std::string log;
};

Options parse(int argc, char** argv)
{
    Options options;
    for (const auto& [name, value] : RadioFake::peerOptions(argc, argv))
    {
        if (name == "--generation")
            options.generation = Poco::NumberParser::parse(value);
        else if (name == "--pods")
            options.pods = value;
        else if (name == "--busy")
            options.busy = value;
        else if (name == "--link")
            options.link = value;
        else if (name == "--bt")
            options.bt = value;
        else if (name == "--pair")
            options.pair = value;
        else if (name == "--log")
            options.log = value;
        else
            throw Poco::InvalidArgumentException("unknown option", name);
    }
    return options;
}

// Write requests as log lines; reads are left out (a channel scan makes thousands).
void logRequests(RadioFake::FakeController& controller, const std::string& path)
{
    auto out = std::make_shared<std::ofstream>(path, std::ios::trunc);
    if (!*out)
        throw Poco::CreateFileException("cannot write the log", path);
    controller.observeRequests(
        [out, &controller](int code, int number, int value)
        {
            std::ostringstream line;
            line << std::uppercase << std::hex << std::setfill('0');
            if (code == 4)
                line << "ctrl ";
            else if (code == 2)
                line << "pod " << controller.selectedSerial() << ' ';
            else
                return;
            line << std::setw(2) << number << ' ' << std::setw(4) << value << '\n';
            *out << line.str() << std::flush;
        });
}

std::shared_ptr<RadioFake::DeviceModel> build(const Options& options)
{
    if (!options.bt.empty())
        return std::make_shared<RadioFake::FakeBtPod>(
            RadioFake::FakeBtPod::kindFromName(options.bt));
    auto controller =
        std::make_shared<RadioFake::FakeController>(options.generation, 1, 0, 0xA12345);
    const int trim = Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY;
    for (const std::string& pod : Poco::StringTokenizer(options.pods, ",", trim))
    {
        Poco::StringTokenizer parts(pod, ":", trim);
        if (parts.count() < 2 || parts.count() > 4)
            throw Poco::InvalidArgumentException(
                "a pod is SERIAL:GENERATION[:MAJOR.MINOR[:SAMPLE]]", pod);
        int major = 1;
        int minor = 0;
        if (parts.count() > 2)
        {
            Poco::StringTokenizer version(parts[2], ".", trim);
            if (version.count() != 2)
                throw Poco::InvalidArgumentException("a firmware version is MAJOR.MINOR", parts[2]);
            major = Poco::NumberParser::parse(version[0]);
            minor = Poco::NumberParser::parse(version[1]);
        }
        RadioFake::FakePod& added = controller->addPod(
            RadioFake::FakePod(Poco::NumberParser::parse(parts[1]),
                               Poco::NumberParser::parseHex(parts[0]), 0, 0, major, minor));
        if (parts.count() > 3)
            added.setSample(DeviceIOTest::fromHex(parts[3]));
    }
    if (!options.pair.empty())
    {
        Poco::StringTokenizer parts(options.pair, ":", trim);
        if (parts.count() != 2)
            throw Poco::InvalidArgumentException("a pairing is SERIAL:MILLISECONDS", options.pair);
        controller->schedulePairing(Poco::NumberParser::parseHex(parts[0]),
                                    Poco::NumberParser::parse(parts[1]));
    }
    std::set<int> busy;
    for (const std::string& index : Poco::StringTokenizer(options.busy, ",", trim))
        busy.insert(Poco::NumberParser::parse(index));
    controller->setBusyChannels(busy);
    if (!options.log.empty())
        logRequests(*controller, options.log);
    return controller;
}

} // namespace

int main(int argc, char** argv)
{
    try
    {
        const Options options = parse(argc, argv);
        RadioFake::servePeerUntilStopped(build(options), options.link);
        return 0;
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << "fake_radio_peer: " << e.displayText() << std::endl;
        return 2;
    }
}
