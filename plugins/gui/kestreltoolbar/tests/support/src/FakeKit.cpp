/*
 * Builds a throwaway kit tree on disk and fills it on request. Both constructors go through
 * makeFolder, which creates the temporary root and returns it with a trailing slash, so later
 * paths are formed by plain concatenation. The file writers all end in writeBelow, which makes the
 * parent folders and throws when the text cannot be written. linkToolchain looks programs up along
 * PATH and answers false for one it cannot find. The process environment stays unchanged until
 * exportHome.
 */
#include "Bench/Testing/FakeKit.h"

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/String.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

std::string writeBelow(const std::string& folder, const std::string& relativePath,
                       const std::string& text)
{
    const std::filesystem::path path = std::filesystem::path(folder) / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // One check covers a failed open, write or flush, since the stream keeps its error state.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string makeFolder(Poco::TemporaryFile& root)
{
    root.createDirectories();
    return Poco::Path(root.path()).makeAbsolute().makeDirectory().toString();
}

// The program's path along PATH, or empty.
std::string findProgram(const std::string& name)
{
    std::istringstream folders(Poco::Environment::get("PATH", ""));
    for (std::string folder; std::getline(folders, folder, ':');)
    {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        // Skips empty entries, as in "/bin::/usr/bin", which would otherwise look name up in the
        // working folder.
        if (!folder.empty() && std::filesystem::exists(candidate))
            return candidate.string();
    }
    return std::string();
}

} // namespace

// _home is computed from _root, so _root must stay declared before it. Only the folder name is
// lowercased: KX5199 gives devices/kx5199/1.0.0/, while _deviceType keeps its case for sdk.device.
FakeKit::FakeKit(const std::string& deviceType, const std::string& version)
    : _home(makeFolder(_root)), _deviceType(deviceType)
{
    _sdkDir = _home + "devices/" + Poco::toLower(deviceType) + "/" + version + "/";
    std::filesystem::create_directories(_sdkDir);
    std::filesystem::create_directories(getToolchainBinDir());
}

FakeKit::~FakeKit() = default;

std::string FakeKit::write(const std::string& relativePath, const std::string& text) const
{
    return writeBelow(_sdkDir, relativePath, text);
}

std::string FakeKit::writeSdkProperties(const std::string& lines, const std::string& device) const
{
    // lines goes last and unaltered, so it must bring its own line breaks.
    return write("sdk.properties", "version = 2\nsdk.version = 1.0\nsdk.device = " +
                                       (device.empty() ? _deviceType : device) + "\n" + lines);
}

std::string FakeKit::writeImage(const std::string& name, std::size_t size) const
{
    return write("bin/" + name, std::string(size, '\x5a'));
}

void FakeKit::writeKx51xxTemplates(const std::string& fwConfig, const std::string& sensorConfig,
                                   const std::string& makefile,
                                   const std::string& makefileTarget) const
{
    write("sources/Kx51xxFwConfig.h.in", fwConfig);
    write("sources/Kx51xxSensorConfig.h.in", sensorConfig);
    write("config/Makefile.in", makefile);
    write("config/Makefile_target.in", makefileTarget);
}

bool FakeKit::linkToolchain(const std::vector<std::string>& programs) const
{
    for (const std::string& program : programs)
    {
        const std::string target = findProgram(program);
        // Links made for earlier programs stay in place.
        if (target.empty())
            return false;
        const std::filesystem::path link = std::filesystem::path(getToolchainBinDir()) / program;
        // create_symlink fails on an existing name, so an old link goes first; removing a missing
        // one is harmless.
        std::filesystem::remove(link);
        std::filesystem::create_symlink(target, link);
    }
    return true;
}

void FakeKit::exportHome() const
{
    Poco::Environment::set("VLTN_KESTREL_HOME", _home);
}

TemporaryFolder::TemporaryFolder() : _path(makeFolder(_root)) {}

std::string TemporaryFolder::write(const std::string& relativePath, const std::string& text) const
{
    return writeBelow(_path, relativePath, text);
}

} // namespace Testing
} // namespace Bench
