// The framework's firmware generator: turns the custom and auxiliary sensor
// designers of a flow into the C sources of the hub firmware (per designer
// its code "<c>.inc" and the wrapper "<c>_wrap.c" around it, and "entry.c"
// that starts them all). The KX51xx chips build their firmware from the
// SDK's own templates, so the two project operations only refuse; device
// plug-ins with a project of their own derive from it and override them.
#pragma once

#include "Hub/FirmwareGenerator.h"

namespace Hub
{

class VSensorFirmwareGenerator : public FirmwareGenerator
{
public:
    VSensorFirmwareGenerator();
    ~VSensorFirmwareGenerator() override;

    const char* getDeviceName() const override;
    const char* getVersion() const override;
    std::string getSensorTypeName(int type) const override;
    int getSensorTypeId(const std::string& name) const override;
    std::string getSensorDisplayName(int type) const override;
    std::string getIncludeFileName(const BlockDesignerBase& designer) const override;
    void generate(const BlockDesignerList& designers, const std::string& outputDirectory,
                  FileSet& files) override;
    // Poco::NotImplementedException.
    void configureFirmware(const std::string& projectName, const std::string& version,
                           const std::string& sourceDirectory, const FirmwareOptionMap& options,
                           const FileSet& sources, const FileList& includeDirectories,
                           const FileSet& libraries) override;
    void getFirmwareBuildCommand(const std::string& projectName, const std::string& sourceDirectory,
                                 std::string& executable, FileList& arguments,
                                 std::string& workingDirectory) override;
};

} // namespace Hub
