// The SDK side of one firmware build for one device block: where the SDK, its
// toolchain and default image are, its sdk.properties with the commands it
// declares, and the firmware and sensor options of its option files.
// Created and destroyed on one thread; build threads only read it.
#pragma once

#include "Bench/FirmwareOption.h"
#include "Bench/KestrelBuildExport.h"
#include "Bench/SensorOption.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
namespace Util
{
class AbstractConfiguration;
}
} // namespace Poco

namespace Hub
{
class FirmwareGeneratorBase;
class SdkPropertiesReader;
} // namespace Hub

namespace Bench
{

class KESTREL_BUILD_API BuildEnvironment
{
public:
    using VariableMap = std::map<std::string, std::string>;

    // home: the firmware kit (VLTN_KESTREL_HOME); defaultExtension: the image
    // file filter of the device block ("*.bin"); sdkDir: the chosen SDK, or
    // empty for the kit's own. Throws the reader's errors and
    // Poco::RuntimeException "SDK is not compatible with current device".
    BuildEnvironment(Hub::FirmwareGeneratorBase* generator, const std::string& home,
                     const std::string& defaultExtension, const std::string& sdkDir);
    ~BuildEnvironment();
    BuildEnvironment(const BuildEnvironment&) = delete;
    BuildEnvironment& operator=(const BuildEnvironment&) = delete;

    std::string getDeviceType() const;
    std::string getVersion() const;
    Hub::FirmwareGeneratorBase* getFirmwareGenerator() const { return _pGenerator; }
    // Folders end with "/".
    std::string getSdkPath() const { return _sdkPath; }
    std::string getCompilerPath() const { return _compilerPath; }
    std::string getDefaultFirmwarePath() const { return _defaultFirmwarePath; }
    std::string getFirmwareExtension() const { return _firmwareExtension; }
    // Null when the SDK has no sdk.properties.
    Hub::SdkPropertiesReader* getSdkProperties() const { return _pSdkProperties.get(); }

    bool isBuildAvailable() const { return _buildAvailable; }
    bool isFlashAvailable() const { return !_defaultFirmwarePath.empty(); }
    bool hasCustomIde() const;
    bool isKx51xxDevice() const;
    // The device type without its "kx" prefix; Poco::IllegalStateException
    // "Chip ID not found" for other devices.
    std::string getChipID() const;

    const SensorOptionMap& getSensorOptionMap() const { return _sensorOptions; }
    const FirmwareOptionMap& getFirmwareOptionMap() const { return _firmwareOptions; }
    const SensorOption* findSensorOption(const std::string& id) const;
    const FirmwareOption* findFirmwareOption(const std::string& id) const;
    // The first in id order handling the sensor type.
    const SensorOption* findSensorOptionByType(int sensorType) const;

    // The SDK's commands: false, outputs untouched, without a reader or
    // without the command's ".path" key.
    bool getCommandBuildSummary(const VariableMap& variables, std::string& program,
                                std::vector<std::string>& arguments, std::string& workingDir) const;
    bool getCommandIdeCfg(const VariableMap& variables, std::string& program,
                          std::vector<std::string>& arguments, std::string& workingDir) const;
    bool getCommandIdeRun(const VariableMap& variables, std::string& program,
                          std::vector<std::string>& arguments, std::string& workingDir) const;
    // sdk.command.<name>.path, .arg.1, .arg.2, ... (to the first gap) and
    // .working-dir (relative to the SDK), expanded with variables.
    static void getCommand(const Hub::SdkPropertiesReader& reader, const std::string& name,
                           const VariableMap& variables, std::string& program,
                           std::vector<std::string>& arguments, std::string& workingDir);

    // Reads the option files once; a failure leaves the build unavailable
    // and the next call reads again.
    void loadOptions();
    void parseOptions(const Poco::Util::AbstractConfiguration& configuration);

    // BENCH_STARTUP_DIR, BENCH_WORKING_DIR, BENCH_APPLICATION_DIR and
    // BENCH_PROJECT_DIR from the environment, as folders, or empty.
    static void appendGlobalProjectVars(VariableMap& variables);

    // "" gives "m0.bin"; a leading "*", then a leading ".", goes; nothing
    // left gives "bin".
    static std::string normalizeFirmwareExtension(const std::string& extension);
    // The first file of sdkPath + "bin" matching "*." + the firmware
    // extension, in name order; empty when there is none.
    std::string findFirmwareImage(const std::string& sdkPath) const;
    // ";"-separated, tokens trimmed, empty ones dropped.
    static void splitValueList(const std::string& text, std::list<std::string>& values);
    // Poco::IllegalStateException "Cyclic-redundancy on sensor option '<name>'"
    // when option can be reached from dependencies.
    static void checkDependencyCycle(const SensorOption& option,
                                     const SensorOption::SensorOptionSet& dependencies);
    // Adds every option that option requires, directly or not, once.
    static void collectDependencies(const SensorOption& option,
                                    SensorOption::SensorOptionSet& dependencies);

private:
    bool findCommand(const char* name, const VariableMap& variables, std::string& program,
                     std::vector<std::string>& arguments, std::string& workingDir) const;
    void parseSensorOptions(const Poco::Util::AbstractConfiguration& configuration);
    void parseFirmwareOptions(const Poco::Util::AbstractConfiguration& configuration);

    Hub::FirmwareGeneratorBase* _pGenerator;
    std::string _sdkPath;
    bool _buildAvailable = false;
    std::string _firmwareExtension;
    std::string _compilerPath;
    std::string _defaultFirmwarePath;
    SensorOptionMap _sensorOptions;
    FirmwareOptionMap _firmwareOptions;
    std::unique_ptr<Hub::SdkPropertiesReader> _pSdkProperties;
};

} // namespace Bench
