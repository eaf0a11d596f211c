#include "Hub/SdkLocations.h"

#include "Util/System/DynamicLibrary.h"
#include "Weft/Core/Weft.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/String.h>

#include <algorithm>
#include <vector>

namespace Hub
{

namespace
{

const char* const sCurrentSdkVariable = "VLTN_CURRENT_SDK_PATH";
// The flashing tool's place inside an SDK, as a Linux SDK ships it.
const char* const sOpenOcdTool = "openocd/bin/openocd";

std::string joinPath(std::string folder, const std::string& child)
{
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += '/';
    return folder + child;
}

bool isRegularFile(const Poco::File& file)
{
    try
    {
        return file.isFile();
    }
    catch (const Poco::FileException&)
    {
        return false; // a dangling link is no image
    }
}

} // namespace

std::string toForwardSlashPath(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string getSdkRootDirectory()
{
    if (Poco::Environment::has("VLTN_DEVICE_SDK_ROOT_DIR"))
        return Poco::Environment::get("VLTN_DEVICE_SDK_ROOT_DIR");
    if (Poco::Environment::has("VLTN_KESTREL_HOME"))
        return Poco::Environment::get("VLTN_KESTREL_HOME");
    // Beside the program rather than the working folder, so the SDK in use
    // does not depend on where the program was started from.
    return joinPath(Util::System::getApplicationDirectory(), "../kestrel/");
}

void initCurrentSdkPath(const std::string& chip, const std::string& version)
{
    if (Poco::Environment::has(sCurrentSdkVariable))
        return;
    const std::string chipVariable = "VLTN_DEVICE_" + chip + "_SDK_DIR";
    std::string path;
    if (Poco::Environment::has(chipVariable))
        path = Poco::Environment::get(chipVariable);
    else
        path =
            toForwardSlashPath(joinPath(getSdkRootDirectory(), "devices/" + chip + "/" + version));
    Poco::Environment::set(sCurrentSdkVariable, path);
    Weft::Core::Weft::log().information() << chip << " SDK path: " << path;
}

std::string getCurrentSdkPath()
{
    return toForwardSlashPath(Poco::Environment::get(sCurrentSdkVariable));
}

bool findOpenOcdTool(const std::string& directory, std::string& path)
{
    path = joinPath(directory, sOpenOcdTool);
    return Poco::File(path).exists();
}

std::string findFirmwareImage(const std::string& directory, const std::string& suffix)
{
    std::vector<std::string> names;
    const std::string lowerSuffix = Poco::toLower(suffix);
    try
    {
        for (Poco::DirectoryIterator it(directory), end; it != end; ++it)
        {
            const std::string& name = it.name();
            if (name.size() >= suffix.size() &&
                Poco::toLower(name.substr(name.size() - suffix.size())) == lowerSuffix &&
                isRegularFile(*it))
                names.push_back(name);
        }
    }
    catch (const Poco::FileException&)
    {
        return ""; // no such folder: no image either
    }
    if (names.empty())
        return "";
    return *std::min_element(names.begin(), names.end());
}

} // namespace Hub
