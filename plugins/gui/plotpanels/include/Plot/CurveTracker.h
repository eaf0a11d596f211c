// A picker on a plot's canvas that shows, beside a vertical line under the
// mouse, the value of every curve of the plot at that x, each in its pen's
// colour. Bar charts and histograms are not curves and show nothing.
#pragma once

#include <qwt_plot_picker.h>

#include <QLineF>

class QwtPlotCurve;

class CurveTracker : public QwtPlotPicker
{
public:
    explicit CurveTracker(QWidget* canvas);

    // Null when the curve has no segment around x.
    static QString curveTextAt(const QwtPlotCurve* curve, double x);
    // The samples before and at the first sample right of x; the last
    // segment when x is the last sample's x; null outside the curve, for a
    // curve of fewer than 2 samples, or one that is flat or of no width.
    static QLineF segmentAt(const QwtPlotCurve* curve, double x);

protected:
    QwtText trackerTextF(const QPointF& position) const override;
};
