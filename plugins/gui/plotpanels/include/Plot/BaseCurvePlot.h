// The curve of the scrolling plots. Their series put a positioning sample
// first (the oscilloscope's predecessor of the page, the sliding window's
// edge point), so the first sample of every range drawn is skipped. A whole
// series is drawn reduced per pixel column (see ColumnReduction), so that a
// frame costs the same however long the history.
#pragma once

#include "Plot/ColumnReduction.h"

#include <qwt_plot_curve.h>

class BaseCurvePlot : public QwtPlotCurve
{
public:
    explicit BaseCurvePlot(const QString& title) : QwtPlotCurve(title) {}

    const ColumnReduction& reduction() const { return _reduction; }

protected:
    void drawCurve(QPainter* painter, int style, const QwtScaleMap& xMap, const QwtScaleMap& yMap,
                   const QRectF& canvasRect, int from, int to) const override;

private:
    mutable ColumnReduction _reduction;
};
