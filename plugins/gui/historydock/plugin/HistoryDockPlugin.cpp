// The history dock plug-in: the "History" dock in the left area of the main window.
#include "Bench/DockPluginShell.h"
#include "Bench/HistoryDock.h"

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "HistoryDock",
    &Bench::DockPluginShell::installDock<Bench::HistoryDock, Qt::LeftDockWidgetArea>};
