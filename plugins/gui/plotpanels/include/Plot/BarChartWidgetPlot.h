// The plot of the BarChart panel: one bar chart per input, bars standing on
// the baseline.
#pragma once

#include "Plot/BaseCurveWidgetPlot.h"
#include "Plot/ItemListPlot.h"

#include <qwt_plot_barchart.h>

class BarChartWidgetPlot : public ColumnListPlot<BaseCurveWidgetPlot, QwtPlotBarChart, QPointF>
{
public:
    using ColumnListPlot::ColumnListPlot;

    int addCurve(const QString& title, const QColor& colour, CurveData* data) override;
    void setCurveColors(int index, ColorGenerator& colours) override;
};
