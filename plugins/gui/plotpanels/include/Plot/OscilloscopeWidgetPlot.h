// The plot of the Oscilloscope panel: one page of "samplesNumber" samples on
// the x axis, new samples painted straight onto the canvas as they arrive,
// the page turned once the newest sample lies beyond its end. A cross marks
// the middle of the page.
#pragma once

#include "Plot/InputCurvesPlot.h"

#include <qwt_plot_directpainter.h>

#include <QSharedPointer>

struct QwtInfo
{
    QwtPlotCurve* curve = nullptr; // owned by the plot's map
    QSharedPointer<QwtPlotDirectPainter> directPainter;
    int paintedCount = 0; // samples already painted

    friend QwtPlotCurve* curveOf(const QwtInfo& info) { return info.curve; }
};

class OscilloscopeWidgetPlot : public InputCurvesPlot<QwtInfo>
{
public:
    explicit OscilloscopeWidgetPlot(QWidget* parent = nullptr);

    int addInputCurve(int input, const QString& title, const QColor& colour,
                      CurveData* data) override;
    void refresh() override;
    void clear() override;

    void setIntervalLength(double length) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void afterLockedReplot() override;

private:
    void paintNewSamples();
    // Moves the page right by pages whole pages.
    void shiftInterval(int pages);
    void placeCross();
};
