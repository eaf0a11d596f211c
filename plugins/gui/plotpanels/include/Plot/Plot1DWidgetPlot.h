// The plot of the Plot1D panel: one curve per input.
#pragma once

#include "Plot/BaseCurveWidgetPlot.h"
#include "Plot/ItemListPlot.h"

#include <qwt_plot_curve.h>

class Plot1DWidgetPlot : public ItemListPlot<BaseCurveWidgetPlot, QwtPlotCurve, QPointF>
{
public:
    using ItemListPlot::ItemListPlot;

    int addCurve(const QString& title, const QColor& colour, CurveData* data) override;
    void setCurveColors(int index, ColorGenerator& colours) override;
};
