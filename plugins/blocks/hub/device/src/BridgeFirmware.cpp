#include "Hub/BridgeFirmware.h"

#include "Hub/SdkLocations.h"
#include "Hub/ToolProcess.h"

#include "Weft/Core/ComponentVersion.h"

#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Glob.h>
#include <Poco/NumberParser.h>
#include <Poco/Path.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

#include <set>

namespace Hub
{

namespace
{

const char* const kImagePrefix = "arduino-bridge-";
const char* const kBadImageName = "Invalid Arduino firmware image filename";

bool existingFile(const std::string& path)
{
    Poco::File file(path);
    return file.exists() && file.isFile();
}

// The text of a Tcl word in double quotes: no substitution may run.
std::string quoteTclWord(const std::string& text)
{
    std::string quoted;
    for (char c : text)
    {
        if (c == '\\' || c == '"' || c == '$' || c == '[' || c == ']')
            quoted += '\\';
        quoted += c;
    }
    return quoted;
}

// Whether Tcl braces around the text keep it one literal word.
bool isBraceQuotable(const std::string& text)
{
    int depth = 0;
    for (char c : text)
    {
        if (c == '\\' || c == '\r' || c == '\n')
            return false;
        if (c == '{')
            ++depth;
        else if (c == '}' && --depth < 0)
            return false;
    }
    return depth == 0;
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
    // Only the file name is a pattern: the folder's own name may hold glob characters.
    const Poco::Path directory = Poco::Path::forDirectory(sdkDirectory);
    if (!Poco::File(directory).exists())
        return false;
    Poco::Glob pattern(std::string(kImagePrefix) + "*.bin", Poco::Glob::GLOB_CASELESS);
    std::set<std::string> found;
    for (Poco::DirectoryIterator it(directory), end; it != end; ++it)
    {
        try
        {
            if (pattern.match(it.name()) && it->isFile())
                found.insert(it.path().toString());
        }
        catch (const Poco::FileException&)
        {
            // a dangling link is no image
        }
    }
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
    if (imagePath.find_first_of("\r\n") != std::string::npos)
        throw Poco::DataFormatException("Arduino firmware image path cannot be passed to OpenOCD",
                                        imagePath);
    // OpenOCD reads a -f file name inside Tcl braces.
    if (!isBraceQuotable(config))
        throw Poco::DataFormatException("Arduino firmware image path cannot be passed to OpenOCD",
                                        config);
    const std::vector<std::string> arguments = {
        "-c", "set ARDUINOIMAGE \"" + quoteTclWord(imagePath) + "\"", "-f", config};
    if (run(tool, arguments, sdkDirectory) != 0)
        throw Poco::RuntimeException(
            "Error while flashing the Arduino adapter firmware. See console dock for details.");
}

int BridgeFlasher::run(const std::string& tool, const std::vector<std::string>& arguments,
                       const std::string& directory)
{
    const int code = runToolWithTimeLimit(tool, arguments, directory, _sink, _timeLimit);
    if (code == -1 && _sink)
        _sink("OpenOCD did not end within " + std::to_string(_timeLimit.count() / 1000) +
              " s: stopped");
    return code;
}

} // namespace Hub
