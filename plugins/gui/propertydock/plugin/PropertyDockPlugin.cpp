// The property dock plug-in: the "Properties" dock in the right area of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/PropertyDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "PropertyDock",
    &Bench::DockPluginShell::installDock<Bench::PropertyDock, Qt::RightDockWidgetArea>};
