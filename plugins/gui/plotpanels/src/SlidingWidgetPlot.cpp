/*
 * Draws any number of curves per input, held in _curves under the input's index. Clearing and
 * resizing go through all the curves' series and then replot once.
 */
#include "Plot/SlidingWidgetPlot.h"

#include "Plot/Canvas.h"

#include <qwt_scale_engine.h>

SlidingWidgetPlot::SlidingWidgetPlot(QWidget* parent) : InputCurvesPlot(parent)
{
    setCanvas(new Canvas);
    // Floating lets the scale end at the window's own limits instead of rounding them to tick
    // steps.
    axisScaleEngine(QwtPlot::xBottom)->setAttribute(QwtScaleEngine::Floating, true);
    enableAxis(QwtPlot::xBottom, false);
    createGrid();
    createBaseline();
    createZoomer();
    createLegend();
    createThresholdZone();
    createTracker();
    _xAutoScaleWhileZoomed = true;
}

int SlidingWidgetPlot::addInputCurve(int input, const QString& title, const QColor& colour,
                                     CurveData* data)
{
    // Detached and attached again after the new one, so that the plot's item
    // list (and the legend) keeps input order.
    for (auto it = _curves.upperBound(input); it != _curves.end(); ++it)
        it.value()->detach();
    QwtPlotCurve* curve = newCurve(title, colour, data);
    // This input's earlier curves were left attached, so the new one follows them. Adding to input
    // 1 of 0, 1 and 2 moves only the curves of input 2.
    curve->attach(this);
    _curves.insert(input, curve);
    showItem(curve, true);
    for (const int key : _curves.uniqueKeys())
    {
        if (key <= input)
            continue;
        for (QwtPlotCurve* later : inputCurves(key))
        {
            later->attach(this);
            showItem(later, true);
        }
    }
    // The total number of curves, not the index of the new one.
    return _curves.size();
}

void SlidingWidgetPlot::clear()
{
    // Empties the series but keeps the curves.
    for (QwtPlotCurve* curve : qAsConst(_curves))
        seriesOf(curve)->clear();
    replot();
}

void SlidingWidgetPlot::setSamplesNumber(int samples)
{
    for (QwtPlotCurve* curve : qAsConst(_curves))
        seriesOf(curve)->setCapacity(samples);
    replot();
}
