// A device plug-in's firmware generator played for the tests: names the
// device and its version, translates the sensor types it is given, records
// what the build asks of it and answers with a stand-in build command.
#pragma once

#include "Hub/FirmwareGeneratorBase.h"

#include <map>
#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class GeneratorDouble : public Hub::FirmwareGeneratorBase
{
public:
    struct SensorType
    {
        int id;
        std::string name;        // "ACCELEROMETER"
        std::string displayName; // "Accelerometer"
    };

    // A designer as generate saw it.
    struct Designer
    {
        std::string name;
        std::string implCode;
        unsigned int sensorIdIndex; // the "SensorID" choice
        std::string format;         // "Format", empty when it has none
        bool enabled;
        // The block feeding each "sensorHandle#<i>" input, "" when none.
        std::vector<std::string> dependencies;
    };

    struct Configuration
    {
        std::string projectName;
        std::string version;
        std::string sourceDirectory;
        FirmwareOptionMap options;
        FileSet sources;
        FileList includeDirectories;
        FileSet libraries;
    };

    explicit GeneratorDouble(const std::string& deviceName = "kx5199",
                             const std::string& version = "1.0.0");

    void setDeviceName(const std::string& name) { _deviceName = name; }
    void setVersion(const std::string& version) { _version = version; }
    // Replaces the table of known sensor types (by default ACCELEROMETER 1,
    // GYROSCOPE 4, GAME_ROTATION_VECTOR 15).
    void setSensorTypes(const std::vector<SensorType>& types) { _sensorTypes = types; }
    // generate throws Poco::IllegalStateException with this text, when not empty.
    void setGenerateFailure(const std::string& text) { _generateFailure = text; }
    // What getFirmwareBuildCommand answers.
    void setBuildCommand(const std::string& program, const FileList& arguments,
                         const std::string& workingDirectory);

    const char* getDeviceName() const override { return _deviceName.c_str(); }
    const char* getVersion() const override { return _version.c_str(); }
    std::string getSensorTypeName(int type) const override;
    int getSensorTypeId(const std::string& name) const override;
    std::string getSensorDisplayName(int type) const override;
    // As the shipped generator: the C name of the designer's name + ".inc".
    std::string getIncludeFileName(const Hub::BlockDesignerBase& designer) const override;
    // Writes <C name>.inc with the designer's ImplCode and <C name>_wrap.c
    // that includes it, for each designer.
    void generate(const Hub::BlockDesignerList& designers, const std::string& outputDirectory,
                  FileSet& files) override;
    void configureFirmware(const std::string& projectName, const std::string& version,
                           const std::string& sourceDirectory, const FirmwareOptionMap& options,
                           const FileSet& sources, const FileList& includeDirectories,
                           const FileSet& libraries) override;
    void getFirmwareBuildCommand(const std::string& projectName, const std::string& sourceDirectory,
                                 std::string& executable, FileList& arguments,
                                 std::string& workingDirectory) override;

    // What the build asked, in call order.
    std::vector<std::vector<Designer>> generated; // per call
    std::vector<Configuration> configured;
    std::vector<std::string> buildCommandsAsked; // project names

private:
    std::string _deviceName;
    std::string _version;
    std::vector<SensorType> _sensorTypes;
    std::string _generateFailure;
    std::string _program;
    FileList _arguments;
    std::string _workingDirectory;
};

} // namespace Testing
} // namespace Bench
