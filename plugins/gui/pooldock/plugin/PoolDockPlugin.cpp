// The pool dock plug-in: the "Pool" dock in the left area of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/PoolDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "PoolDock", &Bench::DockPluginShell::installDock<Bench::PoolDock, Qt::LeftDockWidgetArea>};
