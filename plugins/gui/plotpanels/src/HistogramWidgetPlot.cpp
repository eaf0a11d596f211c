/*
 * Builds histogram items over the panel's interval series and applies one colour to pen, brush and
 * column symbol, both at creation and on a later colour change.
 */
#include "Plot/HistogramWidgetPlot.h"

#include "Plot/PlotItemStyle.h"

void HistogramWidgetPlot::paint(QwtPlotHistogram* histogram, const QColor& colour)
{
    const QColor shown = PlotItemStyle::columnColour(colour);
    histogram->setPen(shown, 0.0, Qt::SolidLine);
    histogram->setBrush(QBrush(shown, Qt::SolidPattern));
    // The symbol applies the transparency rule again, which leaves the colour alone because it is
    // no longer opaque.
    histogram->setSymbol(PlotItemStyle::newColumnSymbol(shown));
}

int HistogramWidgetPlot::addCurve(const QString& title, const QColor& colour, IntervalData* data)
{
    auto* histogram = new QwtPlotHistogram(title);
    paint(histogram, colour);
    histogram->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    histogram->setData(new DataWrapper<QwtIntervalSample>(data));
    return append(histogram);
}

void HistogramWidgetPlot::setCurveColor(int index, QColor colour)
{
    if (QwtPlotHistogram* histogram = item(index))
        paint(histogram, colour);
}
