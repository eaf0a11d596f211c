// The console program that brings a project file up to date with the plug-ins
// installed now: the blocks and panels of every plug-in version that is not
// on disk move to the newest loaded version of the same plug-in, and the
// project is written again, to the same file or to another one.
#pragma once

#include <Poco/Util/Application.h>
#include <QList>
#include <QStringList>

#include <string>
#include <vector>

namespace Bench
{

class PluginElement;
class Project;

class Graphmigrate : public Poco::Util::Application
{
public:
    Graphmigrate();

protected:
    void defineOptions(Poco::Util::OptionSet& options) override;
    int main(const std::vector<std::string>& args) override;

private:
    // --help: the help printed, nothing else done.
    void handleHelp(const std::string& name, const std::string& value);
    void handlePermissive(const std::string& name, const std::string& value);
    void handlePluginDir(const std::string& name, const std::string& value);
    void displayHelp() const;
    // The application folder, then the --plugindir folders.
    QStringList pluginDirectories() const;
    // Moves the project's blocks and panels onto the replacements of the
    // missing plug-ins; the exit code when the run ends here, else -1.
    int updatePlugins(const QList<PluginElement*>& missing, QStringList& errors);
    void save(Project& project, const QString& output);

    bool _helpRequested = false;
    bool _permissive = false;
    QStringList _pluginDirs;  // as given, for messages
    QStringList _pluginPaths; // the same, absolute
};

} // namespace Bench
