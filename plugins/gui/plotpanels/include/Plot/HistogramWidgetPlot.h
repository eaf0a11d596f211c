// The plot of the Histogram panel: one histogram per input, bars standing on
// the baseline.
#pragma once

#include "Plot/BaseIntervalWidgetPlot.h"
#include "Plot/ItemListPlot.h"

#include <qwt_plot_histogram.h>

class HistogramWidgetPlot
    : public ColumnListPlot<BaseIntervalWidgetPlot, QwtPlotHistogram, QwtIntervalSample>
{
public:
    using ColumnListPlot::ColumnListPlot;

    int addCurve(const QString& title, const QColor& colour, IntervalData* data) override;
    void setCurveColor(int index, QColor colour) override;

private:
    static void paint(QwtPlotHistogram* histogram, const QColor& colour);
};
