#include "Hub/BridgeFirmware.h"

#include "Hub/SdkLocations.h"

#include "Weft/Core/ComponentVersion.h"

#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Glob.h>
#include <Poco/NumberParser.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <Poco/Thread.h>

#include <cerrno>
#include <poll.h>
#include <set>
#include <unistd.h>

namespace Hub
{

namespace
{

const char* const kImagePrefix = "arduino-bridge-";
const char* const kBadImageName = "Invalid Arduino firmware image filename";
const std::size_t kLongestLine = 4096;

bool existingFile(const std::string& path)
{
    Poco::File file(path);
    return file.exists() && file.isFile();
}

// Lines of the tool's output, as they complete.
class LineSplitter
{
public:
    explicit LineSplitter(const BridgeFlasher::LineSink& sink) : _sink(sink) {}
    void add(const char* bytes, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            if (bytes[i] == '\n' || _line.size() >= kLongestLine)
                flush();
            if (bytes[i] != '\n' && bytes[i] != '\r')
                _line += bytes[i];
        }
    }
    void flush()
    {
        if (_sink)
            _sink(_line);
        _line.clear();
    }
    bool empty() const { return _line.empty(); }

private:
    const BridgeFlasher::LineSink& _sink;
    std::string _line;
};

long millisecondsUntil(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<long>(left.count()) : 0;
}

} // namespace

std::string formatBridgeVersion(const BridgeVersion& v)
{
    return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "-" +
           std::to_string(v[3]);
}

BridgeVersion parseBridgeFirmwareVersion(const std::string& imagePath)
{
    const std::string base = Poco::Path(imagePath).getBaseName();
    const std::string prefix = kImagePrefix;
    if (base.size() <= prefix.size() || Poco::icompare(base, 0, prefix.size(), prefix) != 0)
        throw Poco::DataFormatException(kBadImageName);
    const std::string text = base.substr(prefix.size());
    // Three numbers, then at most "-" and a decimal build number.
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != '.' && c != '-')
            throw Poco::DataFormatException(kBadImageName);
    try
    {
        const Weft::Core::ComponentVersion version(text);
        unsigned build = 0;
        const std::string& suffix = version.getSuffix();
        if (!suffix.empty() &&
            (!Poco::NumberParser::tryParseUnsigned(suffix, build) || build > 255 ||
             suffix.find_first_not_of("0123456789") != std::string::npos))
            throw Poco::DataFormatException(kBadImageName);
        if (Poco::StringTokenizer(text.substr(0, text.find('-')), ".").count() != 3)
            throw Poco::DataFormatException(kBadImageName);
        return {version.getMajor(), version.getMinor(), version.getPatch(),
                static_cast<std::uint8_t>(build)};
    }
    catch (const Poco::DataFormatException&)
    {
        throw;
    }
    catch (const Poco::Exception&)
    {
        throw Poco::DataFormatException(kBadImageName);
    }
}

bool findBridgeFirmwareImage(const std::string& sdkDirectory, std::string& imagePath)
{
    std::set<std::string> found;
    Poco::Glob::glob(Poco::Path(sdkDirectory, std::string(kImagePrefix) + "*.bin"), found,
                     Poco::Glob::GLOB_CASELESS);
    if (found.size() != 1)
        return false;
    imagePath = *found.begin();
    return true;
}

bool findOpenOcdConfig(const std::string& sdkDirectory, std::string& path)
{
    path = Poco::Path(sdkDirectory, "flash-arduino-zero.cfg").toString();
    return existingFile(path);
}

std::vector<std::pair<int, int>> getBridgeUsbIds()
{
    const std::string text = Poco::Environment::get("QB_HUB_BRIDGE_USB_IDS", "03eb:2157");
    std::vector<std::pair<int, int>> ids;
    for (const std::string& item : Poco::StringTokenizer(
             text, ",", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY))
    {
        unsigned vendor = 0;
        unsigned product = 0;
        const std::string::size_type colon = item.find(':');
        if (colon == std::string::npos || colon == 0 || colon > 4 || item.size() - colon - 1 > 4 ||
            !Poco::NumberParser::tryParseHex(item.substr(0, colon), vendor) ||
            !Poco::NumberParser::tryParseHex(item.substr(colon + 1), product))
            throw Poco::DataFormatException("QB_HUB_BRIDGE_USB_IDS: expected vvvv:pppp, not", item);
        ids.emplace_back(static_cast<int>(vendor), static_cast<int>(product));
    }
    return ids;
}

bool isBridgeUsbPort(const std::string& port)
{
    if (port.empty())
        return false;
    const std::string name = Poco::Path(port).getFileName();
    const std::string root = Poco::Environment::get("QB_SYSFS_ROOT", "/");
    for (const auto& [vendor, product] : getBridgeUsbIds())
    {
        const Poco::DeviceIO::Serial::VirtualSerialPortEnum ports(vendor, product, "", "", root);
        for (std::size_t i = 0; i < ports.count(); ++i)
            if (ports.at(i).portName == port ||
                Poco::Path(ports.at(i).portName).getFileName() == name)
                return true;
    }
    return false;
}

BridgeFlasher::BridgeFlasher(LineSink sink, std::chrono::milliseconds timeLimit)
    : _sink(std::move(sink)), _timeLimit(timeLimit)
{
}

void BridgeFlasher::flash(const std::string& imagePath, const std::string& sdkDirectory)
{
    // The name becomes part of a Tcl command: only names of the known form.
    parseBridgeFirmwareVersion(imagePath);
    std::string tool;
    if (!findOpenOcdTool(sdkDirectory, tool))
        throw Poco::NotFoundException("Cannot find OpenOCD tool to flash Arduino adapter");
    std::string config;
    if (!findOpenOcdConfig(sdkDirectory, config))
        throw Poco::NotFoundException(
            "Cannot find firmaware configuration to flash Arduino adapter");
    // Braces quote everything in Tcl but themselves, backslashes and line breaks.
    if (imagePath.find_first_of("{}\\\r\n") != std::string::npos)
        throw Poco::DataFormatException("Arduino firmware image path cannot be passed to OpenOCD",
                                        imagePath);
    const std::vector<std::string> arguments = {"-c", "set ARDUINOIMAGE {" + imagePath + "}", "-f",
                                                config};
    if (run(tool, arguments, sdkDirectory) != 0)
        throw Poco::RuntimeException(
            "Error while flashing the Arduino adapter firmware. See console dock for details.");
}

int BridgeFlasher::run(const std::string& tool, const std::vector<std::string>& arguments,
                       const std::string& directory)
{
    Poco::Pipe input;
    Poco::Pipe output;
    Poco::ProcessHandle handle =
        Poco::Process::launch(tool, Poco::Process::Args(arguments.begin(), arguments.end()),
                              directory, &input, &output, &output);
    input.close();
    const auto deadline = std::chrono::steady_clock::now() + _timeLimit;
    LineSplitter lines(_sink);
    bool ended = false;
    // Read until the output ends or the time is up; a helper the tool left
    // behind may keep the pipe open, so the reads never block.
    while (!ended && millisecondsUntil(deadline) > 0)
    {
        pollfd ready{output.readHandle(), POLLIN, 0};
        const int polled =
            ::poll(&ready, 1, static_cast<int>(std::min(millisecondsUntil(deadline), 200L)));
        if (polled <= 0)
            continue;
        char bytes[4096];
        const ssize_t count = ::read(output.readHandle(), bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            ended = true;
        else
            lines.add(bytes, static_cast<std::size_t>(count));
    }
    if (!lines.empty())
        lines.flush();
    while (millisecondsUntil(deadline) > 0)
    {
        const int code = handle.tryWait();
        if (code != -1)
            return code;
        Poco::Thread::sleep(20);
    }
    if (_sink)
        _sink("OpenOCD did not end within " + std::to_string(_timeLimit.count() / 1000) +
              " s: stopped");
    Poco::Process::kill(handle);
    handle.wait();
    return -1;
}

} // namespace Hub
