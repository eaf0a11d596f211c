// The imaging panel plug-in: the image panel and the drawing panel.
#include "Bench/ImagingDrawPanel.h"
#include "Bench/ImagingImagePanel.h"
#include "Bench/PanelPluginShell.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "ImagingPanels", "0.4.1-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::ImagingImagePanel, Bench::ImagingDrawPanel>};
