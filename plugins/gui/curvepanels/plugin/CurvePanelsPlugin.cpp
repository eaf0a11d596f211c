// The curve panel plug-in: the "Curves" panel.
#include "Bench/CurvesPanel.h"
#include "Bench/PanelPluginShell.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "CurvePanels", "3.6.0-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::CurvesPanel>};
