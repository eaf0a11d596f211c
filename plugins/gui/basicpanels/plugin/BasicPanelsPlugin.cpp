// The basic panel plug-in: panels that show flow values as a colour, an
// image, a sound, a text or a label, with its default style sheet.
#include "Bench/ColorPanel.h"
#include "Bench/ImagePanel.h"
#include "Bench/LabelPanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/SoundPanel.h"
#include "Bench/TextPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "BasicPanels", "3.6.0-dev1", ":/BasicPanels/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<Bench::ColorPanel, Bench::ImagePanel, Bench::SoundPanel,
                                            Bench::TextPanel, Bench::LabelPanel>};
