// The basic panel plug-in: panels that show flow values as a colour, a
// compass heading, tables of numbers, a turning cube, an image, a sound, a text or a label,
// with its default style sheet.
#include "Bench/ColorPanel.h"
#include "Bench/CompassPanel.h"
#include "Bench/ConsolePanel.h"
#include "Bench/CubePanel.h"
#include "Bench/ImagePanel.h"
#include "Bench/LabelPanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/SoundPanel.h"
#include "Bench/TextPanel.h"

const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "BasicPanels", "3.6.0-dev1", ":/BasicPanels/DefaultStylesheet",
    &Bench::PanelPluginShell::installPanels<
        Bench::ColorPanel, Bench::CompassPanel, Bench::ConsolePanel, Bench::CubePanel,
        Bench::ImagePanel, Bench::SoundPanel, Bench::TextPanel, Bench::LabelPanel>};
