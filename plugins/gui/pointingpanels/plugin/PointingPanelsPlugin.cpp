// The pointing panel plug-in: the Pointing panel and its grid picture.
#include "Bench/PanelPluginShell.h"
#include "Bench/PointingPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "PointingPanels", "3.6.0-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::PointingPanel>};
