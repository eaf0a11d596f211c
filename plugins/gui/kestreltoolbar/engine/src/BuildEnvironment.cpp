/*
 * Describes the SDK that a firmware image is built with. The constructor takes its folders from
 * the kit under home, then lets an SDK folder with an sdk.properties file replace the SDK path
 * and, where it names them, the image suffix and default image. The same properties supply the
 * external commands: the public command getters go through findCommand, which reports an undefined
 * command, to getCommand, which reads it. The option lookups give results only after loadOptions
 * has filled the maps.
 */
#include "Bench/BuildEnvironment.h"

#include "Hub/FirmwareGeneratorBase.h"
#include "Hub/SdkPropertiesReader.h"
#include "Weft/Core/ObjectLiveness.h"

#include <Poco/Bugcheck.h>
#include <Poco/DirectoryIterator.h>
#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Glob.h>
#include <Poco/Path.h>
#include <Poco/String.h>

#include <set>

namespace Bench
{

namespace
{

// Takes the last name as a folder even without a closing slash: "/opt/kit" becomes "/opt/kit/".
// Parsed as a file path, "kit" would be the file name, and a relative path would resolve against
// "/opt/".
Poco::Path directoryPath(const std::string& text)
{
    Poco::Path path;
    path.parseDirectory(text);
    return path;
}

// text as a folder, resolved against base when relative, ending with "/".
std::string resolveDirectory(const std::string& base, const std::string& text)
{
    Poco::Path path = directoryPath(text);
    if (path.isAbsolute())
        return path.toString();
    return directoryPath(base).resolve(path).toString();
}

// Keeps the last name as a file, unlike resolveDirectory: base "/sdk" and text "img/a.bin" give
// "/sdk/img/a.bin".
std::string resolveFile(const std::string& base, const std::string& text)
{
    const Poco::Path path(text);
    if (path.isAbsolute())
        return path.toString();
    return directoryPath(base).resolve(path).toString();
}

} // namespace

BuildEnvironment::BuildEnvironment(Hub::FirmwareGeneratorBase* generator, const std::string& home,
                                   const std::string& defaultExtension, const std::string& sdkDir)
    : _pGenerator(generator)
{
    // Has to come before the first getDeviceType, which dereferences the generator.
    poco_check_ptr(generator);
    Poco::Path sdkPath = directoryPath(home);
    sdkPath.pushDirectory("devices");
    // The device folder is looked for in lower case: home "/opt/kit", device "ABC" and version "2"
    // give "/opt/kit/devices/abc/2/".
    sdkPath.pushDirectory(Poco::toLower(getDeviceType()));
    sdkPath.pushDirectory(getVersion());
    _sdkPath = sdkPath.toString();

    // findFirmwareImage builds its pattern from this extension, so it is set before the search
    // below.
    _firmwareExtension = normalizeFirmwareExtension(defaultExtension);
    Poco::Path compilerPath = directoryPath(home);
    compilerPath.pushDirectory("toolchain");
    compilerPath.pushDirectory("linaro");
    _compilerPath = compilerPath.toString();
    _defaultFirmwarePath = findFirmwareImage(_sdkPath);

    if (sdkDir.empty())
        return;
    Poco::Path file = directoryPath(sdkDir);
    file.makeAbsolute();
    // Taken before the file name is set, as _sdkPath must stay a folder with a closing slash:
    // runMake appends "tools/make" to it directly.
    const std::string absoluteSdkDir = file.toString();
    file.setFileName("sdk.properties");
    if (!Poco::File(file).exists())
        return;
    _pSdkProperties = std::make_unique<Hub::SdkPropertiesReader>(file.toString());
    // Tested before any path or suffix is taken over, so an SDK for another device ends the
    // construction. Case does not count.
    if (Poco::toLower(_pSdkProperties->getString("sdk.device")) != Poco::toLower(getDeviceType()))
        throw Poco::RuntimeException("SDK is not compatible with current device");
    _sdkPath = absoluteSdkDir;
    // SDKs write the suffix as ".bin" or as a filter "*.bin"; the image the
    // build writes and the file filter take the bare extension.
    const std::string suffix = _pSdkProperties->hasKey("sdk.fw-image-suffix")
                                   ? _pSdkProperties->getValue("sdk.fw-image-suffix")
                                   : std::string();
    // An empty suffix counts as not given; normalizing it would turn the extension into "m0.bin".
    if (!suffix.empty())
        _firmwareExtension = normalizeFirmwareExtension(suffix);
    // The image found in the kit's SDK stays unless the SDK names its own.
    if (_pSdkProperties->hasKey("sdk.fw-image-default.path"))
        _defaultFirmwarePath =
            resolveFile(_sdkPath, _pSdkProperties->getValue("sdk.fw-image-default.path"));
}

BuildEnvironment::~BuildEnvironment()
{
    Weft::Core::ObjectLiveness::leave(this);
}

std::string BuildEnvironment::getDeviceType() const
{
    return _pGenerator->getDeviceName();
}

std::string BuildEnvironment::getVersion() const
{
    return _pGenerator->getVersion();
}

bool BuildEnvironment::hasCustomIde() const
{
    return _pSdkProperties && _pSdkProperties->hasKey("sdk.command.ide-run.path");
}

bool BuildEnvironment::isKx51xxDevice() const
{
    return getDeviceType().compare(0, 4, "kx51") == 0;
}

std::string BuildEnvironment::getChipID() const
{
    const std::string type = getDeviceType();
    // The prefix is tested without regard to case, but the rest keeps its spelling: "KX12a" gives
    // "12a".
    if (Poco::toLower(type).compare(0, 2, "kx") != 0)
        throw Poco::IllegalStateException("Chip ID not found");
    return type.substr(2);
}

// The pointer leads into this object's own map, so it may be used only while the environment lives
// and the entry stays. Null means an unknown id.
const SensorOption* BuildEnvironment::findSensorOption(const std::string& id) const
{
    const auto found = _sensorOptions.find(id);
    return found == _sensorOptions.end() ? nullptr : &found->second;
}

const FirmwareOption* BuildEnvironment::findFirmwareOption(const std::string& id) const
{
    const auto found = _firmwareOptions.find(id);
    return found == _firmwareOptions.end() ? nullptr : &found->second;
}

// The map is keyed by id, so this scans it. If several options share a type, the first in map
// order is returned; null if none has it.
const SensorOption* BuildEnvironment::findSensorOptionByType(int sensorType) const
{
    for (const auto& [id, option] : _sensorOptions)
        if (option.sensorType == sensorType)
            return &option;
    return nullptr;
}

bool BuildEnvironment::getCommandBuildSummary(const VariableMap& variables, std::string& program,
                                              std::vector<std::string>& arguments,
                                              std::string& workingDir) const
{
    return findCommand("build-summary", variables, program, arguments, workingDir);
}

bool BuildEnvironment::getCommandIdeCfg(const VariableMap& variables, std::string& program,
                                        std::vector<std::string>& arguments,
                                        std::string& workingDir) const
{
    return findCommand("ide-cfg", variables, program, arguments, workingDir);
}

bool BuildEnvironment::getCommandIdeRun(const VariableMap& variables, std::string& program,
                                        std::vector<std::string>& arguments,
                                        std::string& workingDir) const
{
    return findCommand("ide-run", variables, program, arguments, workingDir);
}

// Tests the path key first, so a command the SDK does not define yields false and leaves the
// output arguments untouched, where getCommand would throw.
bool BuildEnvironment::findCommand(const char* name, const VariableMap& variables,
                                   std::string& program, std::vector<std::string>& arguments,
                                   std::string& workingDir) const
{
    if (!_pSdkProperties || !_pSdkProperties->hasKey(std::string("sdk.command.") + name + ".path"))
        return false;
    getCommand(*_pSdkProperties, name, variables, program, arguments, workingDir);
    return true;
}

void BuildEnvironment::getCommand(const Hub::SdkPropertiesReader& reader, const std::string& name,
                                  const VariableMap& variables, std::string& program,
                                  std::vector<std::string>& arguments, std::string& workingDir)
{
    const std::string prefix = "sdk.command." + name;
    const std::string pathKey = prefix + ".path";
    if (!reader.hasKey(pathKey))
        throw Poco::RuntimeException("Missing required property '" + pathKey +
                                     "' in sdk.properties file");
    program = Poco::Path(reader.getValue(pathKey, variables)).toString();
    arguments.clear();
    // Replaces whatever folder the caller passed in. A working-dir property overrides it below,
    // and a relative one counts from the SDK folder.
    workingDir = Poco::Path::current();
    // Arguments are numbered from 1 and end at the first gap: with arg.1, arg.2 and arg.4 set, the
    // last is not read.
    for (int n = 1;; ++n)
    {
        const std::string key = prefix + ".arg." + std::to_string(n);
        if (!reader.hasKey(key))
            break;
        arguments.push_back(reader.getValue(key, variables));
    }
    const std::string directoryKey = prefix + ".working-dir";
    if (reader.hasKey(directoryKey))
        workingDir = resolveDirectory(reader.getSdkDir(), reader.getValue(directoryKey, variables));
}

void BuildEnvironment::appendGlobalProjectVars(VariableMap& variables)
{
    for (const char* name :
         {"BENCH_STARTUP_DIR", "BENCH_WORKING_DIR", "BENCH_APPLICATION_DIR", "BENCH_PROJECT_DIR"})
    {
        // An unset variable is entered as empty text; a set one gets a closing slash, so "/work"
        // becomes "/work/".
        const std::string value = Poco::Environment::get(name, "");
        variables[name] = value.empty() ? value : directoryPath(value).toString();
    }
}

// The star goes before the dot, so "*.bin" and ".bin" both end as "bin". Only one leading dot is
// removed: ".m0.bin" gives "m0.bin". A lone "*" or "." falls back to "bin", while empty text means
// "m0.bin".
std::string BuildEnvironment::normalizeFirmwareExtension(const std::string& extension)
{
    if (extension.empty())
        return "m0.bin";
    std::string result = extension;
    if (result.compare(0, 1, "*") == 0)
        result.erase(0, 1);
    if (result.compare(0, 1, ".") == 0)
        result.erase(0, 1);
    return result.empty() ? "bin" : result;
}

std::string BuildEnvironment::findFirmwareImage(const std::string& sdkPath) const
{
    Poco::Path directory = directoryPath(sdkPath);
    directory.pushDirectory("bin");
    Poco::Glob pattern("*." + _firmwareExtension);
    // The iterator promises no order; the sorted set makes the choice repeatable, namely the first
    // path in text order.
    std::set<std::string> matches;
    if (!Poco::File(directory).exists())
        return std::string(); // a kit without images: nothing to flash by default
    for (Poco::DirectoryIterator it(directory), end; it != end; ++it)
    {
        // Caught for each entry, so that one unreadable entry does not end the search.
        try
        {
            if (pattern.match(it.name()) && it->isFile())
                matches.insert(it.path().toString());
        }
        catch (const Poco::FileException&)
        {
            // a dangling link is no image
        }
    }
    return matches.empty() ? std::string() : *matches.begin();
}

} // namespace Bench
