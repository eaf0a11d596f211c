// The second basic panel plug-in: the Movie panel.
#include "Bench/MoviePanel.h"
#include "Bench/PanelPluginShell.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "BasicPanelsInternal", "3.6.0-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::MoviePanel>};
