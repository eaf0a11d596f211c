// The plot of the Plot2D panel: drawn as Plot1D's, the panels differ only in
// the x values of their series.
#pragma once

#include "Plot/Plot1DWidgetPlot.h"

class Plot2DWidgetPlot : public Plot1DWidgetPlot
{
public:
    using Plot1DWidgetPlot::Plot1DWidgetPlot;
};
