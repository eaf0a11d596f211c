// The shell of every GUI plug-in that adds panel types to the panel pool: the
// three entry points, the manifest and the plug-in's one panel installer. The
// plug-in only states its name, version, default style sheet (a resource
// path, or none) and panel classes, in one definition of its own:
//
//   const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
//       "PlotPanels", "1.2.1-dev1", nullptr,
//       &Bench::PanelPluginShell::installPanels<Bench::OscilloscopePanel, ...>};
//
// GUI thread only.
#pragma once

#include "Bench/PanelFactory.h"
#include "Bench/PluginPanelInstaller.h"

#include <string>

namespace Bench
{
namespace PanelPluginShell
{

struct Description
{
    const char* name;       // the manifest's plugin.name
    const char* version;    // the manifest's plugin.version
    const char* styleSheet; // resource path of the default style sheet, or null
    // Hands one factory per panel class to the installer, in pool order.
    void (*install)(PluginPanelInstaller& installer);
};

// Defined once by each plug-in.
extern const Description plugin;

template <class... Panels> void installPanels(PluginPanelInstaller& installer)
{
    (installer.install(new PanelFactory<Panels>(plugin.name, plugin.version)), ...);
}

// The five manifest lines of a plug-in of that name and version, built for
// this GUI core and its engine.
std::string manifest(const char* name, const char* version);

} // namespace PanelPluginShell
} // namespace Bench
