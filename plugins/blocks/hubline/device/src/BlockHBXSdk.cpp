// The SDK choice of the Hubline plug-in's device block.
#include "Hub/BlockHBX.h"

#include "Hub/SdkEnvironment.h"
#include "Hub/SdkLocations.h"
#include "Weft/Core/Weft.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <filesystem>

namespace Hub
{

namespace
{

const char* const kDefaultSdkVariable = "VLTN_DEFAULT_SDK_PATH";
const char* const kCurrentSdkVariable = "VLTN_CURRENT_SDK_PATH";

bool hasSdkProperties(const std::string& directory)
{
    return Poco::File(Poco::Path(Poco::Path::forDirectory(directory), "sdk.properties")).exists();
}

// Inside the folder (or the folder itself), links and ".." resolved.
bool liesIn(const std::string& path, const std::string& folder)
{
    std::error_code error;
    const auto file = std::filesystem::weakly_canonical(path, error);
    const auto root = std::filesystem::weakly_canonical(folder, error);
    if (error || root.empty())
        return false;
    const auto relative = file.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

// The folders an SDK named by its folder may lie in: the SDK root and the
// kit's devices folder.
bool isSdkFolder(const std::string& directory)
{
    if (liesIn(directory, getSdkRootDirectory()))
        return true;
    return Poco::Environment::has("VLTN_KESTREL_HOME") &&
           liesIn(directory, Poco::Environment::get("VLTN_KESTREL_HOME") + "/devices");
}

} // namespace

std::string BlockHBX::getDefaultSdkLocation() const
{
    return defaultSdk().directory;
}

BlockHBX::SdkChoice BlockHBX::defaultSdk() const
{
    if (Poco::Environment::has(kDefaultSdkVariable))
        return {Poco::Environment::get(kDefaultSdkVariable), kDefaultSdkVariable};
    return {Poco::Environment::get(kCurrentSdkVariable), kCurrentSdkVariable};
}

// A registered SDK (its VLTN_SDK_<NAME>_PATH set) wherever it lies; else the
// name as a folder, which a project from elsewhere may name: used only
// inside the SDK folders, so that connecting never runs the flash command of
// a foreign folder.
BlockHBX::SdkChoice BlockHBX::findSdk(const std::string& name) const
{
    const std::string variable = makeSdkPathVariableName(name);
    if (Poco::Environment::has(variable))
    {
        const std::string directory =
            Poco::Path(Poco::Environment::get(variable)).absolute().toString();
        if (!hasSdkProperties(directory))
            throw Poco::NotFoundException("'" + directory +
                                          "' does not contain any 'sdk.properties' file.");
        return {directory, variable};
    }
    const std::string directory = Poco::Path(name).absolute().toString();
    if (!hasSdkProperties(directory))
        throw Poco::NotFoundException("Cannot find location for SDK named '" + name + "'.");
    return {directory, "", isSdkFolder(directory)};
}

std::string BlockHBX::locateSdk(const std::string& name) const
{
    const SdkChoice choice = findSdk(name);
    return choice.allowed ? choice.directory : getDefaultSdkLocation();
}

void BlockHBX::selectSdk(const SdkChoice& choice)
{
    _generator.setSdkDirectory(choice.directory);
    _sdkVariable = choice.variable;
}

// The new SDK is selected here, so that one that fails to load is refused
// with the property's old value kept.
void BlockHBX::validateDeviceSdkName(const std::string& value)
{
    SdkChoice choice = value.empty() ? defaultSdk() : findSdk(value);
    if (!choice.allowed)
    {
        Weft::Core::Weft::log().warning()
            << "SDK '" << value << "' is not registered; the default SDK is used";
        choice = defaultSdk();
    }
    const bool wasDefault = isDefaultImagePath(getFirmwareImagePathProperty());
    selectSdk(choice);
    _resetImageOnChange = wasDefault;
}

void BlockHBX::onDeviceSdkNameChanged()
{
    updateImageFilter();
    // A path the user chose stays.
    if (_resetImageOnChange)
        resetFirmwareImagePath();
    _resetImageOnChange = false;
}

} // namespace Hub
