// The user-input panel plug-in: panels that take input from the user on a
// slide, with its default style sheet.
#include "Bench/ButtonInputPanel.h"
#include "Bench/PanelPluginShell.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "UserInputPanels", "3.6.0-dev1", ":/UserInputPanels/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<Bench::ButtonInputPanel>};
