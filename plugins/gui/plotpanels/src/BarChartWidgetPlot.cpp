/*
 * Builds bar chart items that draw the panel's series through a wrapper, and recolours them later
 * from a colour generator. Qwt deletes the former symbol when a new one is set.
 */
#include "Plot/BarChartWidgetPlot.h"

#include "Plot/PlotItemStyle.h"

int BarChartWidgetPlot::addCurve(const QString& title, const QColor& colour, CurveData* data)
{
    auto* chart = new QwtPlotBarChart(title);
    chart->setSymbol(PlotItemStyle::newColumnSymbol(colour));
    chart->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    chart->setData(new DataWrapper<QPointF>(data));
    return append(chart);
}

void BarChartWidgetPlot::setCurveColors(int index, ColorGenerator& colours)
{
    if (QwtPlotBarChart* chart = item(index))
        chart->setSymbol(PlotItemStyle::newColumnSymbol(colours.next()));
}
