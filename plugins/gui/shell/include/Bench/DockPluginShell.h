// The shell of every GUI plug-in that adds one dock or one tool bar to the
// main window. The shell holds the three entry points, the manifest and the
// plug-in's one installer; the plug-in only states its name, its widget and
// the area the widget goes to, in one definition of its own:
//
//   const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
//       "HelpDock", &Bench::DockPluginShell::installDock<Bench::HelpDock, Qt::LeftDockWidgetArea>};
//
// A tool bar is installed through installToolBar; a plug-in whose widget
// needs its own resources also names the calls that register and release them.
//
// GUI thread only.
#pragma once

#include "Bench/PluginDockInstaller.h"

#include <string>

namespace Bench
{
namespace DockPluginShell
{

struct Description
{
    const char* name; // the manifest's plugin.name
    // Builds the widget without a parent and hands it to the installer.
    void (*install)(PluginDockInstaller& installer);
    // Optional: what the widget needs beyond itself (its compiled-in
    // resources), taken before the installer exists and given back after it
    // is gone, so that it outlives the widget.
    void (*acquire)() = nullptr;
    void (*release)() = nullptr;
    // Optional: the manifest's plugin.version when the plug-in has its own
    // (as its file name has, see qb_add_dock_plugin); else the GUI core's.
    const char* version = nullptr;
};

// Defined once by each plug-in.
extern const Description plugin;

template <class Dock, Qt::DockWidgetArea Area> void installDock(PluginDockInstaller& installer)
{
    installer.install(new Dock(nullptr), Area);
}

template <class ToolBar, Qt::ToolBarArea Area> void installToolBar(PluginDockInstaller& installer)
{
    installer.install(new ToolBar(nullptr), Area);
}

// The five manifest lines of a plug-in of that name and version (null: the
// GUI core's), built for this GUI core and its engine.
std::string manifest(const char* name, const char* version = nullptr);

} // namespace DockPluginShell
} // namespace Bench
