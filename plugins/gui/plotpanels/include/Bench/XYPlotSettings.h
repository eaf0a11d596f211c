// The settings of the plots with two scaled axes (Plot2D, BarChart,
// Histogram): legend, both axes, grid and threshold band. The panels only
// hold them; the views apply them.
#pragma once

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <functional>

namespace Bench
{

struct XYPlotSettings
{
    using Watch = std::function<void(const Weft::Core::AbstractProperty&)>;

    // Adds the properties to the bag with their defaults; watch binds each.
    XYPlotSettings(Weft::Core::PropertyBag& bag, const Watch& watch);

    // Gives a property its default, then binds it.
    template <class V>
    static void initialise(const Weft::Core::ValueProperty<V>& property, V value,
                           const Watch& watch)
    {
        property.set(value);
        watch(property);
    }

    Weft::Core::ValueProperty<bool> showLegend;
    Weft::Core::ValueProperty<double> xAxisMin;
    Weft::Core::ValueProperty<double> xAxisMax;
    Weft::Core::ValueProperty<bool> xAxisAutoScale;
    Weft::Core::ValueProperty<bool> xAxisLogScale;
    Weft::Core::ValueProperty<double> yAxisMin;
    Weft::Core::ValueProperty<double> yAxisMax;
    Weft::Core::ValueProperty<bool> yAxisAutoScale;
    Weft::Core::ValueProperty<bool> yAxisLogScale;
    Weft::Core::ValueProperty<bool> showGrid;
    Weft::Core::ValueProperty<bool> showThresholds;
    Weft::Core::ValueProperty<double> thresholdMin;
    Weft::Core::ValueProperty<double> thresholdMax;
};

} // namespace Bench
