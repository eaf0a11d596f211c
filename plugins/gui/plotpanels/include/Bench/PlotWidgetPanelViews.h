// The views of the six plot panels, one small class each: which plot a
// panel gets and which of its settings reach that plot, in which order.
#pragma once

#include "Bench/BaseCurvePlotWidgetPanelView.h"
#include "Bench/BaseIntervalPlotWidgetPanelView.h"
#include "Bench/ElementCurvesWidgetPanelView.h"
#include "Plot/BarChartWidgetPlot.h"
#include "Plot/HistogramWidgetPlot.h"
#include "Plot/OscilloscopeWidgetPlot.h"
#include "Plot/Plot1DWidgetPlot.h"
#include "Plot/Plot2DWidgetPlot.h"
#include "Plot/SlidingWidgetPlot.h"

namespace Bench
{

class BarChartPanel;
class HistogramPanel;
class OscilloscopePanel;
class Plot1DPanel;
class Plot2DPanel;
class SlidingPanel;

class OscilloscopeWidgetPanelView : public ElementCurvesWidgetPanelView<OscilloscopeWidgetPlot>
{
public:
    explicit OscilloscopeWidgetPanelView(OscilloscopePanel* panel, QWidget* parent = nullptr);
};

class SlidingWidgetPanelView : public ElementCurvesWidgetPanelView<SlidingWidgetPlot>
{
public:
    explicit SlidingWidgetPanelView(SlidingPanel* panel, QWidget* parent = nullptr);
};

class Plot1DWidgetPanelView : public BaseCurvePlotWidgetPanelView
{
public:
    explicit Plot1DWidgetPanelView(Plot1DPanel* panel, QWidget* parent = nullptr);
};

// Plot2D and BarChart: two scaled axes, each autoscale flag after its log scale.
class Plot2DWidgetPanelView : public BaseCurvePlotWidgetPanelView
{
public:
    explicit Plot2DWidgetPanelView(Plot2DPanel* panel, QWidget* parent = nullptr);

protected:
    Plot2DWidgetPanelView(Panel* panel, Plot* plot);
};

class BarChartWidgetPanelView : public Plot2DWidgetPanelView
{
public:
    explicit BarChartWidgetPanelView(BarChartPanel* panel, QWidget* parent = nullptr);
};

// Two scaled axes, each autoscale flag before its log scale.
class HistogramWidgetPanelView : public BaseIntervalPlotWidgetPanelView
{
public:
    explicit HistogramWidgetPanelView(HistogramPanel* panel, QWidget* parent = nullptr);
};

} // namespace Bench
