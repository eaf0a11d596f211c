// The plot of the Sliding panel: one curve per element of every input over
// a window that follows the newest sample.
#pragma once

#include "Plot/InputCurvesPlot.h"

class SlidingWidgetPlot : public InputCurvesPlot<QwtPlotCurve*>
{
    Q_OBJECT

public:
    explicit SlidingWidgetPlot(QWidget* parent = nullptr);

    // Keeps the legend in input order and, within an input, element order.
    int addInputCurve(int input, const QString& title, const QColor& colour,
                      CurveData* data) override;
    void refresh() override { replot(); }
    void clear() override;

public slots:
    void setSamplesNumber(int samples);
};
