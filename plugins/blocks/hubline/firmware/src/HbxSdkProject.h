// The firmware project of an SDK that describes itself in sdk.properties:
// paths, templates and commands from its keys, with the generator's
// placeholders. Paths in directory form end with "/".
#pragma once

#include "Hub/HbxBuiltinProject.h"
#include "Hub/ProjectFiles.h"
#include "Hub/SdkPropertiesReader.h"

#include <string>
#include <utility>
#include <vector>

namespace Hub
{

using TemplateFiles = std::vector<std::pair<std::string, std::string>>; // source, output

// The path with its last part a folder, ending with "/"; "" stays "".
std::string toDirectoryPath(const std::string& path);

// BENCH_STARTUP_DIR, BENCH_WORKING_DIR, BENCH_APPLICATION_DIR and
// BENCH_PROJECT_DIR in directory form, "" when unset.
void addApplicationDirVariables(PlaceholderMap& placeholders);

class HbxSdkProject
{
public:
    explicit HbxSdkProject(const SdkPropertiesReader& sdk) : _sdk(sdk) {}

    // The key's value with the placeholders, or fallback without the key.
    std::string getSdkValue(const std::string& key, const std::string& fallback,
                            const PlaceholderMap& placeholders) const;
    std::string getDefaultFirmwarePath() const;
    std::string getFirmwareExtension() const;
    std::string getProjectOutputDir(const std::string& projectName,
                                    const std::string& sourceDirectory) const;
    std::string getTemplateDir() const;
    // The SDK's generated folder, else fallback.
    std::string getTemplateGeneratedDir(const std::string& fallback,
                                        const PlaceholderMap& placeholders) const;
    // "sdk.command.<name>.": the path, the numbered arguments appended until
    // the first missing one, and the working folder when the SDK gives one.
    void getSdkCommand(const std::string& name, std::string& executable,
                       std::string& workingDirectory, FirmwareFileList& arguments,
                       const PlaceholderMap& placeholders) const;
    TemplateFiles getTemplateFiles(const std::string& templateDirectory,
                                   const std::string& generatedDirectory,
                                   const PlaceholderMap& placeholders) const;

    void getFirmwareBuildCommand(const std::string& projectName, const std::string& sourceDirectory,
                                 std::string& executable, FirmwareFileList& arguments,
                                 std::string& workingDirectory) const;
    void getFirmwareFlashCommand(const std::string& imagePath, std::string& executable,
                                 FirmwareFileList& arguments, std::string& workingDirectory) const;
    // Poco::InvalidArgumentException "Template output '<path>' is outside the
    // generated directory" before anything is written.
    void configureFirmware(const std::string& projectName, const std::string& version,
                           const std::string& sourceDirectory, const FirmwareOptions& options,
                           const FirmwareFileSet& cSources,
                           const FirmwareFileList& includeDirectories,
                           const FirmwareFileSet& libraries) const;

private:
    // A relative path taken against the SDK folder, in directory form.
    std::string sdkDirectoryPath(const std::string& path) const;

    const SdkPropertiesReader& _sdk;
};

} // namespace Hub
