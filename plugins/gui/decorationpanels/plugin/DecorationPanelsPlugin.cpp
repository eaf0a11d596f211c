// The decoration panel plug-in: the Html panel, with its default style sheet.
#include "Bench/HtmlPanel.h"
#include "Bench/PanelPluginShell.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "DecorationPanels", "3.6.0-dev1", ":/DecorationPanels/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<Bench::HtmlPanel>};
