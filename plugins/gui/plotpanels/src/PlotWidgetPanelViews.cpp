/*
 * Pairs each kind of panel with its widget view. createWidgetView makes the view, whose
 * constructor settles the plot, links the settings that plot follows and calls initialise after
 * the last link. The 2D and bar chart views share one linking constructor.
 */
#include "Bench/PlotWidgetPanelViews.h"

#include "Bench/BarChartPanel.h"
#include "Bench/HistogramPanel.h"
#include "Bench/OscilloscopePanel.h"
#include "Bench/Plot1DPanel.h"
#include "Bench/Plot2DPanel.h"
#include "Bench/SlidingPanel.h"

namespace Bench
{

OscilloscopeWidgetPanelView::OscilloscopeWidgetPanelView(OscilloscopePanel* panel, QWidget* parent)
    : ElementCurvesWidgetPanelView(panel, parent)
{
    // The local variable hides the method of the same name, hence this->.
    OscilloscopeWidgetPlot* plot = this->plot();
    _links.number("samplesNumber", [plot](int n) { plot->setIntervalLength(n); });
    // No auto scale property is named here, and none is linked for this view.
    linkYRange("");
    linkDecorations();
    initialise();
}

SlidingWidgetPanelView::SlidingWidgetPanelView(SlidingPanel* panel, QWidget* parent)
    : ElementCurvesWidgetPanelView(panel, parent)
{
    SlidingWidgetPlot* plot = this->plot();
    // setSamplesNumber resizes every curve's window and replots, so a change shows without waiting
    // for the next sample.
    _links.number("samplesNumber", [plot](int n) { plot->setSamplesNumber(n); });
    linkLegend();
    linkYRange("autoScale");
    linkYLogScale();
    linkYAutoScale("autoScale");
    linkDecorations();
    initialise();
}

Plot1DWidgetPanelView::Plot1DWidgetPanelView(Plot1DPanel* panel, QWidget* parent)
    : BaseCurvePlotWidgetPanelView(panel, new Plot1DWidgetPlot(parent))
{
    linkLegend();
    // The name must match the property as registered: YPlotSettings has "autoScale",
    // XYPlotSettings has "YAxisAutoScale".
    linkYRange("autoScale");
    linkYLogScale();
    linkYAutoScale("autoScale");
    linkDecorations();
    initialise();
}

// The cast steers the call to the shared constructor below; uncast, the panel argument would match
// this one better.
Plot2DWidgetPanelView::Plot2DWidgetPanelView(Plot2DPanel* panel, QWidget* parent)
    : Plot2DWidgetPanelView(static_cast<Panel*>(panel), new Plot2DWidgetPlot(parent))
{
}

// A link added here reaches the bar chart view as well, which differs only in the plot it passes.
Plot2DWidgetPanelView::Plot2DWidgetPanelView(Panel* panel, Plot* plot)
    : BaseCurvePlotWidgetPanelView(panel, plot)
{
    linkLegend();
    linkXRange("XAxisAutoScale");
    linkXLogScale();
    linkXAutoScale();
    linkYRange("YAxisAutoScale");
    linkYLogScale();
    linkYAutoScale("YAxisAutoScale");
    linkDecorations();
    initialise();
}

BarChartWidgetPanelView::BarChartWidgetPanelView(BarChartPanel* panel, QWidget* parent)
    : Plot2DWidgetPanelView(static_cast<Panel*>(panel), new BarChartWidgetPlot(parent))
{
}

// The base class is not the 2D view's, so the links are repeated, with auto scale ahead of log
// scale on both axes.
HistogramWidgetPanelView::HistogramWidgetPanelView(HistogramPanel* panel, QWidget* parent)
    : BaseIntervalPlotWidgetPanelView(panel, new HistogramWidgetPlot(parent))
{
    linkLegend();
    linkXRange("XAxisAutoScale");
    linkXAutoScale();
    linkXLogScale();
    linkYRange("YAxisAutoScale");
    linkYAutoScale("YAxisAutoScale");
    linkYLogScale();
    linkDecorations();
    initialise();
}

// The panels' views, made here beside the classes they pick.
WidgetPanelView* OscilloscopePanel::createWidgetView()
{
    return new OscilloscopeWidgetPanelView(this);
}

WidgetPanelView* SlidingPanel::createWidgetView()
{
    return new SlidingWidgetPanelView(this);
}

WidgetPanelView* Plot1DPanel::createWidgetView()
{
    return new Plot1DWidgetPanelView(this);
}

WidgetPanelView* Plot2DPanel::createWidgetView()
{
    return new Plot2DWidgetPanelView(this);
}

WidgetPanelView* BarChartPanel::createWidgetView()
{
    return new BarChartWidgetPanelView(this);
}

WidgetPanelView* HistogramPanel::createWidgetView()
{
    return new HistogramWidgetPanelView(this);
}

} // namespace Bench
