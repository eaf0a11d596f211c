/*
 * Registers the settings of a plot whose y axis alone is adjustable, using
 * XYPlotSettings::initialise for the starting values and the watch. The auto scale property is
 * named "autoScale" here, not "YAxisAutoScale", and views must ask for it by that name.
 */
#include "Bench/YPlotSettings.h"

namespace Bench
{

YPlotSettings::YPlotSettings(Weft::Core::PropertyBag& bag, const XYPlotSettings::Watch& watch,
                             double yMin, double yMax)
    : showLegend("showLegend", &bag), yAxisMin("YAxisMin", &bag), yAxisMax("YAxisMax", &bag),
      autoScale("autoScale", &bag), yAxisLogScale("YAxisLogScale", &bag),
      showGrid("showGrid", &bag), showThresholds("showThresholds", &bag),
      thresholdMin("thresholdMin", &bag), thresholdMax("thresholdMax", &bag)
{
    XYPlotSettings::initialise(showLegend, true, watch);
    // Only the y limits are left to the caller; the other starting values are fixed.
    XYPlotSettings::initialise(yAxisMin, yMin, watch);
    XYPlotSettings::initialise(yAxisMax, yMax, watch);
    XYPlotSettings::initialise(autoScale, true, watch);
    XYPlotSettings::initialise(yAxisLogScale, false, watch);
    XYPlotSettings::initialise(showGrid, true, watch);
    XYPlotSettings::initialise(showThresholds, false, watch);
    XYPlotSettings::initialise(thresholdMin, -1.0, watch);
    XYPlotSettings::initialise(thresholdMax, 1.0, watch);
}

} // namespace Bench
