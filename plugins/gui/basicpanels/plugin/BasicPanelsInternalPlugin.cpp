// The second basic panel plug-in: the Movie and PieChart panels.
#include "Bench/MoviePanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/PieChartPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "BasicPanelsInternal", "3.6.0-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::MoviePanel, Bench::PieChartPanel>};
