// The help dock plug-in: the "Help" dock in the left area of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/HelpDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "HelpDock", &Bench::DockPluginShell::installDock<Bench::HelpDock, Qt::LeftDockWidgetArea>};
