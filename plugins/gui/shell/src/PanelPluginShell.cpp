// The three entry points of a panel plug-in, compiled into each.
#include "Bench/PanelPluginShell.h"

#include "Bench/BenchVersion.h"
#include "Bench/Helpers.h"

#include "Weft/Core/WeftVersion.h"

#define PANEL_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace Bench
{
namespace PanelPluginShell
{

std::string manifest(const char* name, const char* version)
{
    return std::string("manifest.version: 1.0\n") + "plugin.name: " + name + "\n" +
           "plugin.version: " + version + "\n" + "bench.version: " + BenchVersionText + "\n" +
           "weft.version: " + Weft::Core::WeftVersionText + "\n";
}

} // namespace PanelPluginShell
} // namespace Bench

namespace
{

// Owned; null while not installed. Kept after a failed install, so that the
// GUI core's uninstallPlugin still takes back what was registered.
Bench::PluginPanelInstaller* installer = nullptr;

} // namespace

PANEL_PLUGIN_EXPORT void uninstallPlugin()
{
    if (!installer)
        return;
    delete installer;
    installer = nullptr;
}

PANEL_PLUGIN_EXPORT void installPlugin()
{
    using Bench::PanelPluginShell::plugin;
    // A repeated call replaces the installation instead of leaking it.
    uninstallPlugin();
    installer = new Bench::PluginPanelInstaller(QString::fromLatin1(plugin.name),
                                                Weft::Core::ComponentVersion(plugin.version));
    if (plugin.styleSheet)
        installer->setDefaultStylesheet(Bench::Helpers::readFromFile(plugin.styleSheet));
    plugin.install(*installer);
}

PANEL_PLUGIN_EXPORT const char* pluginManifest()
{
    using Bench::PanelPluginShell::plugin;
    static const std::string text = Bench::PanelPluginShell::manifest(plugin.name, plugin.version);
    return text.c_str();
}
