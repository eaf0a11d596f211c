/*
 * Registers the settings of a plot with two adjustable axes in the bag and gives each its starting
 * value and the watch. PlotSettingsLinks finds them by name and exact type, so a name or type
 * changed here must change in the views too.
 */
#include "Bench/XYPlotSettings.h"

namespace Bench
{

XYPlotSettings::XYPlotSettings(Weft::Core::PropertyBag& bag, const Watch& watch)
    : showLegend("showLegend", &bag), xAxisMin("XAxisMin", &bag), xAxisMax("XAxisMax", &bag),
      xAxisAutoScale("XAxisAutoScale", &bag), xAxisLogScale("XAxisLogScale", &bag),
      yAxisMin("YAxisMin", &bag), yAxisMax("YAxisMax", &bag),
      yAxisAutoScale("YAxisAutoScale", &bag), yAxisLogScale("YAxisLogScale", &bag),
      showGrid("showGrid", &bag), showThresholds("showThresholds", &bag),
      thresholdMin("thresholdMin", &bag), thresholdMax("thresholdMax", &bag)
{
    initialise(showLegend, true, watch);
    // Auto scale starts on, and while it is on, PlotSettingsLinks::range holds changed limits back
    // unless everything is pushed.
    initialise(xAxisMin, -2.0, watch);
    initialise(xAxisMax, 2.0, watch);
    initialise(xAxisAutoScale, true, watch);
    initialise(xAxisLogScale, false, watch);
    initialise(yAxisMin, -2.0, watch);
    initialise(yAxisMax, 2.0, watch);
    initialise(yAxisAutoScale, true, watch);
    initialise(yAxisLogScale, false, watch);
    initialise(showGrid, true, watch);
    initialise(showThresholds, false, watch);
    initialise(thresholdMin, -1.0, watch);
    initialise(thresholdMax, 1.0, watch);
}

} // namespace Bench
