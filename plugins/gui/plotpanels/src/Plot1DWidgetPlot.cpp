/*
 * Makes styled curves over given series and recolours them by index, taking the next colour only
 * when the index has a curve.
 */
#include "Plot/Plot1DWidgetPlot.h"

#include "Plot/PlotItemStyle.h"

int Plot1DWidgetPlot::addCurve(const QString& title, const QColor& colour, CurveData* data)
{
    auto* curve = new QwtPlotCurve(title);
    PlotItemStyle::dressCurve(curve, colour, data);
    return append(curve);
}

void Plot1DWidgetPlot::setCurveColors(int index, ColorGenerator& colours)
{
    if (QwtPlotCurve* curve = item(index))
        PlotItemStyle::setCurvePen(curve, colours.next());
}
