// The firmware build tool bar plug-in: the "Device toolbar" in the top area
// of the main window and its "Device" menu. Its pictures and style sheet are
// registered before the tool bar is built and released once it is gone.
#include "Bench/DockPluginShell.h"
#include "Bench/KestrelToolbar.h"

#include <QtGlobal>

// Outside any namespace: the resource functions are declared where they are named.
static void registerResources()
{
    Q_INIT_RESOURCE(KestrelToolbar);
}

static void releaseResources()
{
    Q_CLEANUP_RESOURCE(KestrelToolbar);
}

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "KestrelToolbar",
    &Bench::DockPluginShell::installToolBar<Bench::KestrelToolbar, Qt::TopToolBarArea>,
    &registerResources, &releaseResources, "3.2.0-dev1"};
