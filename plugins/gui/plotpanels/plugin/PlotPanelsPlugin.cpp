// The plot panel plug-in: six panel types in pool order.
#include "Bench/BarChartPanel.h"
#include "Bench/HistogramPanel.h"
#include "Bench/OscilloscopePanel.h"
#include "Bench/PanelPluginShell.h"
#include "Bench/Plot1DPanel.h"
#include "Bench/Plot2DPanel.h"
#include "Bench/SlidingPanel.h"

// Static description of the plug-in: its name, its version and a pointer to installPanels
// instantiated with the panel classes. The template arguments decide both which panels that
// function handles and their order.
const Bench::PanelPluginShell::Description Bench::PanelPluginShell::plugin{
    "PlotPanels", "1.2.1-dev1", nullptr,
    &Bench::PanelPluginShell::installPanels<Bench::OscilloscopePanel, Bench::Plot1DPanel,
                                            Bench::Plot2DPanel, Bench::SlidingPanel,
                                            Bench::BarChartPanel, Bench::HistogramPanel>};
