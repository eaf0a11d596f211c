/*
 * Sends each request for a path, a project or a command to one of two back ends: an SDK described
 * by its sdk.properties, or the built-in project of the build's board. Two members decide:
 * _sdkSelected says whether there is a choice yet, and _pSdk, when set, picks the SDK's own
 * description. setSdkDirectory changes both, and where the SDK is selectable it has to run before
 * the requests guarded by requireSdk. HbxSdkProject is made anew around the loaded properties for
 * each call, so no project state is carried from one call to the next.
 */
#include "Hub/HBXFirmwareGenerator.h"

#include "HbxSdkProject.h"

#include "Hub/HbxBuiltinProject.h"
#include "Hub/PluginConfig.h"
#include "Hub/SdkEnvironment.h"
#include "Hub/SdkLocations.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

namespace Hub
{

namespace
{

// The board of this plug-in build (HUBLINE_BOARD names one of HbxBoard.h's).
constexpr const HbxBoard& kBoard = HUBLINE_BOARD;

#ifdef HUBLINE_SDK_CHOICE
constexpr bool kSdkChoice = true;
#else
constexpr bool kSdkChoice = false;
#endif

} // namespace

// With selectable SDKs this starts as false and requireSdk throws; without them it starts as true
// and, _pSdk being empty, the built-in project answers at once.
HBXFirmwareGenerator::HBXFirmwareGenerator() : _sdkSelected(!kSdkChoice) {}

HBXFirmwareGenerator::~HBXFirmwareGenerator() = default;

const char* HBXFirmwareGenerator::getDeviceName() const
{
    return Config::chipName;
}

const HbxBoard& HBXFirmwareGenerator::getBoard() const
{
    return kBoard;
}

void HBXFirmwareGenerator::setSdkDirectory(const std::string& directory)
{
    // forDirectory takes the folder with or without a trailing slash, so both spellings lead to
    // the same file.
    const std::string path =
        Poco::Path(Poco::Path::forDirectory(directory), "sdk.properties").toString();
    if (!Poco::File(path).exists())
    {
        _pSdk.reset();
        _sdkSelected = true;
        return;
    }
    std::unique_ptr<SdkPropertiesReader> next;
    try
    {
        // Loaded into a local reader with the export put off, so that a file that cannot be read
        // or belongs to another device leaves _pSdk and the environment alone.
        next = std::make_unique<SdkPropertiesReader>(path, SdkPropertiesReader::Export::Later);
        if (next->getString("sdk.device") != getDeviceName())
            throw Poco::RuntimeException("SDK is not compatible with current device");
        // The old variables go before the new ones come: in the other order, withdrawing a name
        // that both SDKs define could undo the new export.
        if (_pSdk)
            _pSdk->withdrawVariables();
        try
        {
            next->exportVariables();
        }
        catch (...)
        {
            // _pSdk still holds the old SDK at this point, so its variables are put back to match
            // it before the error goes on to the outer handler.
            if (_pSdk)
                _pSdk->exportVariables();
            throw;
        }
    }
    catch (const Poco::Exception& e)
    {
        throw Poco::RuntimeException("Error loading SDK '" + directory + "': " + e.message());
    }
    // Reached only after the export has succeeded; moving the pointer cannot throw, so reader and
    // environment change over together.
    _pSdk = std::move(next);
    _sdkSelected = true;
}

void HBXFirmwareGenerator::requireSdk() const
{
    if (!_sdkSelected)
        throw Poco::RuntimeException("No active SDK for this device");
}

std::string HBXFirmwareGenerator::getSdkDirectory() const
{
    requireSdk();
    return _pSdk ? _pSdk->getSdkDir() : getCurrentSdkPath();
}

std::string HBXFirmwareGenerator::getDefaultFirmwarePath() const
{
    requireSdk();
    return _pSdk ? HbxSdkProject(*_pSdk).getDefaultFirmwarePath() : getHbxDefaultImagePath(kBoard);
}

std::string HBXFirmwareGenerator::getFirmwareExtension() const
{
    requireSdk();
    return _pSdk ? HbxSdkProject(*_pSdk).getFirmwareExtension() : getHbxImageExtension();
}

void HBXFirmwareGenerator::configureFirmware(
    const std::string& projectName, const std::string& version, const std::string& sourceDirectory,
    const FirmwareOptionMap& options, const FileSet& sources, const FileList& includeDirectories,
    const FileSet& libraries)
{
    requireSdk();
    if (_pSdk)
        HbxSdkProject(*_pSdk).configureFirmware(projectName, version, sourceDirectory, options,
                                                sources, includeDirectories, libraries);
    else
        configureHbxProject(kBoard, projectName, version, sourceDirectory, options, sources,
                            includeDirectories, libraries);
}

void HBXFirmwareGenerator::getFirmwareBuildCommand(const std::string& projectName,
                                                   const std::string& sourceDirectory,
                                                   std::string& executable, FileList& arguments,
                                                   std::string& workingDirectory)
{
    requireSdk();
    if (_pSdk)
        HbxSdkProject(*_pSdk).getFirmwareBuildCommand(projectName, sourceDirectory, executable,
                                                      arguments, workingDirectory);
    else
        getHbxBuildCommand(projectName, sourceDirectory, executable, arguments, workingDirectory);
}

void HBXFirmwareGenerator::getFirmwareFlashCommand(const std::string& imagePath,
                                                   std::string& executable, FileList& arguments,
                                                   std::string& workingDirectory) const
{
    requireSdk();
    if (_pSdk)
        HbxSdkProject(*_pSdk).getFirmwareFlashCommand(imagePath, executable, arguments,
                                                      workingDirectory);
    else
        getHbxFlashCommand(kBoard, imagePath, executable, arguments, workingDirectory);
}

HBXFirmwareGenerator::Environment HBXFirmwareGenerator::getSdkEnvironment() const
{
    // There is no requireSdk here: before a selection the map is simply empty. A variable that has
    // since been removed from the environment is left out rather than given the reader's value.
    Environment environment;
    if (_pSdk)
        for (const auto& [name, value] : _pSdk->getExportedVariables())
            if (const auto current = findEnvironmentVariable(name))
                environment[name] = *current;
    return environment;
}

} // namespace Hub
