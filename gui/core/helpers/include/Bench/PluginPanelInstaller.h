// What a panel plug-in makes inside its installPlugin to bind its panel
// factories to the factory elements of its plug-in element. The installer
// owns every factory handed to it, so a plug-in keeps one installer between
// installPlugin and uninstallPlugin and deletes it there. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include "Weft/Core/ComponentVersion.h"

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class AbstractPanelFactory;

class BENCH_CORE_API PluginPanelInstaller
{
public:
    // The name and version the plug-in's manifest states.
    PluginPanelInstaller(const QString& pluginName, const Weft::Core::ComponentVersion& version);
    PluginPanelInstaller(const PluginPanelInstaller&) = delete;
    PluginPanelInstaller& operator=(const PluginPanelInstaller&) = delete;
    // uninstall(), errors dropped.
    virtual ~PluginPanelInstaller();

    // Takes the factory on entry: a refused one is deleted before the error
    // goes on. Poco::ExistsException "conflict name with ..." when its panel
    // type is bound already; the project's errors for an unknown plug-in or a
    // loaded one.
    void install(AbstractPanelFactory* factory);
    void setDefaultStylesheet(const std::string& css);
    // Unbinds and deletes every factory. One still used by an enabled panel
    // stays bound and kept, and the error is raised after the others.
    void uninstall();

private:
    QString _pluginName;
    Weft::Core::ComponentVersion _version;
    std::vector<std::unique_ptr<AbstractPanelFactory>> _factories; // bound, in order
};

} // namespace Bench
