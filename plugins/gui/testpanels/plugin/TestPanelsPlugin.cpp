// The test panel plug-in: the Test panel, a debugging aid for panel views.
#include "Bench/PanelPluginShell.h"
#include "Bench/TestPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "TestPanels", "3.6.0-dev1", nullptr, &Bench::PanelPluginShell::installPanels<Bench::TestPanel>};
