// The flow dock plug-in: the "Flow" dock in the right area of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/FlowDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "FlowDock", &Bench::DockPluginShell::installDock<Bench::FlowDock, Qt::RightDockWidgetArea>};
