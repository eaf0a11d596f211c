// A firmware kit in a temporary folder, as VLTN_KESTREL_HOME names one:
// devices/<type>/<version>/ with what a test writes into it (sdk.properties,
// option files, images, templates, tools) and toolchain/linaro/bin/.
// Removed with its content when it goes. The process environment is left
// alone: tests export what they need (exportHome) under an EnvironmentGuard.
#pragma once

#include <Poco/TemporaryFile.h>

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class FakeKit
{
public:
    explicit FakeKit(const std::string& deviceType = "kx5199",
                     const std::string& version = "1.0.0");
    ~FakeKit();
    FakeKit(const FakeKit&) = delete;
    FakeKit& operator=(const FakeKit&) = delete;

    // Folders, absolute, ending with "/".
    const std::string& getHome() const { return _home; }
    const std::string& getSdkDir() const { return _sdkDir; }
    std::string getToolsDir() const { return _sdkDir + "tools/"; }
    std::string getToolchainBinDir() const { return _home + "toolchain/linaro/bin/"; }

    // Writes text to a file below the SDK folder, its folders made; the path.
    std::string write(const std::string& relativePath, const std::string& text) const;
    // sdk.properties with the three required keys (device as given), then lines.
    std::string writeSdkProperties(const std::string& lines = "",
                                   const std::string& device = "") const;
    // bin/<name> of size bytes.
    std::string writeImage(const std::string& name, std::size_t size = 16) const;
    // The KX51xx templates: sources/Kx51xxFwConfig.h.in,
    // sources/Kx51xxSensorConfig.h.in, config/Makefile.in and
    // config/Makefile_target.in.
    void writeKx51xxTemplates(const std::string& fwConfig, const std::string& sensorConfig,
                              const std::string& makefile, const std::string& makefileTarget) const;
    // Links each program of the system's PATH into toolchain/linaro/bin/;
    // false when one is missing.
    bool linkToolchain(const std::vector<std::string>& programs) const;
    // Sets VLTN_KESTREL_HOME to the kit.
    void exportHome() const;

private:
    Poco::TemporaryFile _root;
    std::string _home;
    std::string _sdkDir;
    std::string _deviceType;
};

// A folder of its own below the system's temporary folder, for tests that
// need one beside the kit ("/"-terminated); removed when it goes.
class TemporaryFolder
{
public:
    TemporaryFolder();
    const std::string& path() const { return _path; }
    std::string write(const std::string& relativePath, const std::string& text) const;

private:
    Poco::TemporaryFile _root;
    std::string _path;
};

} // namespace Testing
} // namespace Bench
