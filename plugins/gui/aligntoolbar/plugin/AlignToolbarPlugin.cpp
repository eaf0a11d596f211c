// The alignment tool bar plug-in: the "Alignment" tool bar in the top area of
// the main window. Its icons are registered before the tool bar is built and
// released once it is gone.
#include "Bench/AlignToolbar.h"
#include "Bench/DockPluginShell.h"

#include <QtGlobal>

// Outside any namespace: the resource functions are declared where they are named.
static void registerIcons()
{
    Q_INIT_RESOURCE(AlignToolbar);
}

static void releaseIcons()
{
    Q_CLEANUP_RESOURCE(AlignToolbar);
}

const Bench::DockPluginShell::Description Bench::DockPluginShell::plugin{
    "AlignToolbar",
    &Bench::DockPluginShell::installToolBar<Bench::AlignToolbar, Qt::TopToolBarArea>,
    &registerIcons, &releaseIcons};
