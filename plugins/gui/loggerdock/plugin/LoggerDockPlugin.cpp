// The logger dock plug-in: the "Console" dock at the bottom of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/LoggerDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "LoggerDock",
    &Bench::DockPluginShell::installDock<Bench::LoggerDock, Qt::BottomDockWidgetArea>};
