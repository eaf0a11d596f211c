// The Hubline device's firmware generator: the framework's custom-sensor
// sources, and whatever depends on the selected firmware SDK (the default
// image and its suffix, the firmware project, the build and flash
// commands). An SDK with sdk.properties drives all of it; without one the
// built-in project of the build's board is used. The Hubline plug-in selects
// its SDK (setSdkDirectory); the board plug-ins always use the built-in one.
// One thread at a time; the SDK's exported variables are in the process
// environment while it stays selected.
#pragma once

#include "Hub/HbxBoard.h"
#include "Hub/SdkPropertiesReader.h"
#include "Hub/VSensorFirmwareGenerator.h"

#include <map>
#include <memory>
#include <string>

namespace Hub
{

class HBXFirmwareGenerator : public VSensorFirmwareGenerator
{
public:
    using Environment = std::map<std::string, std::string>;

    // The build's board; with selectable SDKs no SDK is selected yet,
    // otherwise the built-in project is.
    HBXFirmwareGenerator();
    ~HBXFirmwareGenerator() override;
    HBXFirmwareGenerator(const HBXFirmwareGenerator&) = delete;
    HBXFirmwareGenerator& operator=(const HBXFirmwareGenerator&) = delete;

    const char* getDeviceName() const override;

    // Selects the SDK in directory: its sdk.properties loaded and checked
    // first, so that a failure ("Error loading SDK '<dir>': <reason>") keeps
    // the SDK selected before; then the old SDK's variables go and the new
    // one's are exported. A folder without the file selects the built-in
    // project.
    void setSdkDirectory(const std::string& directory);
    // True with an sdk.properties.
    bool hasSdkProperties() const { return _pSdk != nullptr; }

    // Everything below: Poco::RuntimeException "No active SDK for this
    // device" until an SDK is selected.
    // The SDK folder (ending with "/"); built-in: the current SDK path.
    std::string getSdkDirectory() const;
    // Relative paths are relative to getSdkDirectory().
    std::string getDefaultFirmwarePath() const;
    std::string getFirmwareExtension() const;
    void configureFirmware(const std::string& projectName, const std::string& version,
                           const std::string& sourceDirectory, const FirmwareOptionMap& options,
                           const FileSet& sources, const FileList& includeDirectories,
                           const FileSet& libraries) override;
    void getFirmwareBuildCommand(const std::string& projectName, const std::string& sourceDirectory,
                                 std::string& executable, FileList& arguments,
                                 std::string& workingDirectory) override;
    void getFirmwareFlashCommand(const std::string& imagePath, std::string& executable,
                                 FileList& arguments, std::string& workingDirectory) const;
    // The SDK's exported variables as they are in the environment now, for a
    // child process's explicit environment; none in built-in mode.
    Environment getSdkEnvironment() const;

    const HbxBoard& getBoard() const;

private:
    void requireSdk() const;

    bool _sdkSelected;
    std::unique_ptr<SdkPropertiesReader> _pSdk;
};

} // namespace Hub
