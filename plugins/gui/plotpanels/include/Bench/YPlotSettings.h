// The settings of the plots with one scaled value axis (Plot1D, Sliding):
// legend, value axis, grid and threshold band. The panels only hold them; the
// views apply them.
#pragma once

#include "Bench/XYPlotSettings.h"

namespace Bench
{

struct YPlotSettings
{
    // Adds the properties to the bag with their defaults (the value axis
    // from yMin to yMax); watch binds each.
    YPlotSettings(Weft::Core::PropertyBag& bag, const XYPlotSettings::Watch& watch, double yMin,
                  double yMax);

    Weft::Core::ValueProperty<bool> showLegend;
    Weft::Core::ValueProperty<double> yAxisMin;
    Weft::Core::ValueProperty<double> yAxisMax;
    Weft::Core::ValueProperty<bool> autoScale;
    Weft::Core::ValueProperty<bool> yAxisLogScale;
    Weft::Core::ValueProperty<bool> showGrid;
    Weft::Core::ValueProperty<bool> showThresholds;
    Weft::Core::ValueProperty<double> thresholdMin;
    Weft::Core::ValueProperty<double> thresholdMax;
};

} // namespace Bench
