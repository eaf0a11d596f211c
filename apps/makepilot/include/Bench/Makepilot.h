// The console program that builds a minimal firmware for the sensor hub of a
// project without the desktop user interface: every optional sensor feature
// off but what the project's own sensors require, the firmware build thread
// run to its end, the outcome, the build log and an exit code for scripts.
#pragma once

#include <Poco/Util/Application.h>
#include <QStringList>

#include <string>
#include <vector>

class QCoreApplication;

namespace Hub
{
class BlockDeviceBase;
} // namespace Hub

namespace Bench
{

class BuildConfiguration;
class FilterElement;
class Project;

class Makepilot : public Poco::Util::Application
{
public:
    // application: the Qt parent of the build thread.
    explicit Makepilot(QCoreApplication* application);

protected:
    void defineOptions(Poco::Util::OptionSet& options) override;
    int main(const std::vector<std::string>& args) override;

private:
    void handleHelp(const std::string& name, const std::string& value);
    void handleProject(const std::string& name, const std::string& value);
    void handleSdkDir(const std::string& name, const std::string& value);
    void handlePluginDir(const std::string& name, const std::string& value);
    // --trust: the project is built even when it is not trusted.
    void handleTrust(const std::string& name, const std::string& value);
    void handleClean(const std::string& name, const std::string& value);
    void displayHelp() const;
    // Throws Poco::InvalidArgumentException "Cannot read project" after
    // printing the loader's errors.
    void loadProject(Project& project) const;
    // The first block of the first device plug-in the project uses, enabled.
    FilterElement* findDevicePluginElement(const Project& project) const;
    static Hub::BlockDeviceBase& deviceBlockOf(const FilterElement* element);
    // Every optional sensor option off but those the project's sensors and
    // custom sensors require, whose types the configuration lists.
    static void prepareSensors(BuildConfiguration& configuration, Hub::BlockDeviceBase& device);
    // Runs the build thread to its end; the exit code.
    int runBuild(BuildConfiguration& configuration) const;
    static void removeBuildDir(const std::string& path);

    bool _helpRequested = false;
    bool _cleanOnSuccess = false;
    bool _cleanAlways = false;
    std::string _projectPath; // absolute
    QStringList _pluginDirs;  // absolute, each one there when given
    QCoreApplication* _pApplication;
};

} // namespace Bench
