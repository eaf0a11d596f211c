// The three entry points of a dock or tool-bar plug-in, compiled into each.
#include "Bench/DockPluginShell.h"

#include "Bench/BenchVersion.h"

#include "Weft/Core/WeftVersion.h"

#define DOCK_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace Bench
{
namespace DockPluginShell
{

std::string manifest(const char* name, const char* version)
{
    return std::string("manifest.version: 1.0\n") + "plugin.name: " + name + "\n" +
           "plugin.version: " + (version ? version : BenchVersionText) + "\n" +
           "bench.version: " + BenchVersionText + "\n" +
           "weft.version: " + Weft::Core::WeftVersionText + "\n";
}

} // namespace DockPluginShell
} // namespace Bench

namespace
{

// Owned; null while not installed. Kept after a failed install, so that the
// GUI core's uninstallPlugin still takes it back.
Bench::PluginDockInstaller* installer = nullptr;

} // namespace

DOCK_PLUGIN_EXPORT void uninstallPlugin()
{
    if (!installer)
        return;
    delete installer;
    installer = nullptr;
    if (Bench::DockPluginShell::plugin.release)
        Bench::DockPluginShell::plugin.release();
}

DOCK_PLUGIN_EXPORT void installPlugin()
{
    // A repeated call replaces the installation instead of leaking it.
    uninstallPlugin();
    if (Bench::DockPluginShell::plugin.acquire)
        Bench::DockPluginShell::plugin.acquire();
    installer = new Bench::PluginDockInstaller;
    // Before the widget exists: docks read the main window while they are
    // built, so its absence must fail here, with the installer's own text.
    installer->getMainWindow();
    Bench::DockPluginShell::plugin.install(*installer);
}

DOCK_PLUGIN_EXPORT const char* pluginManifest()
{
    static const std::string text = Bench::DockPluginShell::manifest(
        Bench::DockPluginShell::plugin.name, Bench::DockPluginShell::plugin.version);
    return text.c_str();
}
