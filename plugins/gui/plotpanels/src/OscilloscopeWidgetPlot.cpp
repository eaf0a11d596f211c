/*
 * Shows the newest page of samples and turns it when they run past its end. refresh() paints what
 * arrived, replots, then looks up the newest x under the read lock and shifts the page if needed.
 * paintedCount links the two ways of painting: a full replot sets it to the series size, a page
 * turn or clear() to 0. Page, axis, zoomer and cross are moved together, since each keeps its own
 * position.
 */
#include "Plot/OscilloscopeWidgetPlot.h"

#include "Plot/Canvas.h"

#include <qwt_plot_marker.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_map.h>

#include <QLocale>

#include <cmath>

namespace
{

// The x axis counts samples: whole numbers, never "1.1762e+06".
class SampleIndexScaleDraw : public QwtScaleDraw
{
public:
    QwtText label(double value) const override
    {
        // Rounded and in fixed notation with the user's locale: 1176200 reads 1,176,200 in
        // English.
        return QLocale().toString(std::round(value), 'f', 0);
    }
};

} // namespace

OscilloscopeWidgetPlot::OscilloscopeWidgetPlot(QWidget* parent) : InputCurvesPlot(parent)
{
    // Comes before the zoomer and the tracker, which attach to the current canvas; setCanvas()
    // replaces the old one.
    setCanvas(new Canvas);
    _scaleRect = QRectF();
    setAxisScale(QwtPlot::xBottom, 0.0, 0.0);
    setAxisScaleDraw(QwtPlot::xBottom, new SampleIndexScaleDraw);
    setAxisScale(QwtPlot::yLeft, 0.0, 0.0);
    createGrid();
    _baseline = new QwtPlotMarker;
    _baseline->setLabel(QwtText());
    _baseline->setLineStyle(QwtPlotMarker::Cross);
    _baseline->setLinePen(Qt::gray, 0.0, Qt::DashLine);
    placeCross();
    _baseline->attach(this);
    createZoomer();
    createThresholdZone();
    createTracker();
    _xAutoScale = false;
    _yAutoScale = false;
    _xAutoScaleWhileZoomed = true;
}

void OscilloscopeWidgetPlot::placeCross()
{
    // A page from 1000 to 2000 has its cross at x = 1500.
    _baseline->setValue(_scaleRect.left() + _scaleRect.width() / 2.0, 0.0);
}

int OscilloscopeWidgetPlot::addInputCurve(int input, const QString& title, const QColor& colour,
                                          CurveData* data)
{
    QwtInfo info;
    info.curve = newCurve(title, colour, data);
    info.directPainter.reset(new QwtPlotDirectPainter);
    info.curve->attach(this);
    _curves.insert(input, info);
    return _curves.size();
}

void OscilloscopeWidgetPlot::afterLockedReplot()
{
    // The whole series counts as painted, so paintNewSamples() waits for samples beyond it.
    for (QwtInfo& info : _curves)
        info.paintedCount = static_cast<int>(seriesOf(info.curve)->size());
}

void OscilloscopeWidgetPlot::paintNewSamples()
{
    // Size and samples must belong to the same state of the series while they are read. A writer
    // is not held up: its points are parked until the unlock.
    lockAll();
    for (QwtInfo& info : _curves)
    {
        CurveData* series = seriesOf(info.curve);
        const int n = static_cast<int>(series->size());
        // The count can exceed the size after old points were dropped; then nothing is painted
        // here.
        if (info.paintedCount < n)
        {
            const int from = std::max(0, info.paintedCount - 1);
            QRectF bounds(series->sample(static_cast<size_t>(from)), QSizeF(0.0, 0.0));
            for (int i = from + 1; i < n; ++i)
                bounds |= QRectF(series->sample(static_cast<size_t>(i)), QSizeF(0.0, 0.0));
            const QwtScaleMap xMap = canvasMap(info.curve->xAxis());
            const QwtScaleMap yMap = canvasMap(info.curve->yAxis());
            const QRectF pixels = QwtScaleMap::transform(xMap, yMap, bounds).normalized();
            // A pen of width 2 reaches a pixel past the points.
            info.directPainter->setClipRegion(pixels.toAlignedRect().adjusted(-2, -2, 2, 2));
            info.directPainter->drawSeries(info.curve, from, n - 1);
            info.paintedCount = n;
        }
    }
    unlockAll();
}

void OscilloscopeWidgetPlot::refresh()
{
    paintNewSamples();
    replot();
    double newest = 0.0;
    for (const QwtInfo& info : qAsConst(_curves))
    {
        CurveData* series = seriesOf(info.curve);
        series->lockForRead();
        const double x = series->size() > 0 ? series->last().x() : 0.0;
        series->unlock();
        newest = std::max(newest, x);
    }
    // The width is 0 until setIntervalLength() is called, and then no page is turned. For a page
    // of 0 to 1000 and a newest x of 2500, ceil(1.5) gives 2 pages, so the view becomes 2000 to
    // 3000.
    const double width = _scaleRect.width();
    const double end = _scaleRect.left() + width;
    if (width > 0.0 && end < newest)
        // As many whole pages as the newest sample needs: with many samples
        // per tick one page per refresh would fall behind for good.
        shiftInterval(static_cast<int>(std::ceil((newest - end) / width)));
}

void OscilloscopeWidgetPlot::shiftInterval(int pages)
{
    const double step = _scaleRect.width() * pages;
    _scaleRect.moveLeft(_scaleRect.left() + step);
    // A zoomed view moves by the same distance, so the user keeps the same section of the page.
    const QRectF shown = _zoomer->zoomRect().translated(step, 0.0);
    setAxisScale(QwtPlot::xBottom, shown.left(), shown.left() + shown.width());
    // Applies the new range at once: setZoomBase() reads the current scales and would otherwise
    // still see the old page.
    updateAxes();
    _zoomer->setZoomBase(zoomBase());
    placeCross();
    for (QwtInfo& info : _curves)
        info.paintedCount = 0;
}

void OscilloscopeWidgetPlot::clear()
{
    for (QwtInfo& info : _curves)
    {
        seriesOf(info.curve)->clear();
        info.directPainter->reset();
        info.paintedCount = 0;
    }
    _scaleRect.moveLeft(0.0);
    // Leaves the zoom before the axis returns to the first page. The zoom base is set last, after
    // replot() has applied the new range.
    _zoomer->zoom(0);
    setAxisScale(QwtPlot::xBottom, 0.0, _scaleRect.width());
    placeCross();
    replot();
    _zoomer->setZoomBase(zoomBase());
}

// Unlike the base class, this gives up the user's zoom and shows the whole page.
void OscilloscopeWidgetPlot::setIntervalLength(double length)
{
    _scaleRect.setWidth(length);
    _zoomer->setZoomBase(zoomBase());
    _zoomer->zoom(zoomBase());
    setAxisScale(QwtPlot::xBottom, _scaleRect.left(), _scaleRect.left() + length);
    placeCross();
}

void OscilloscopeWidgetPlot::resizeEvent(QResizeEvent* event)
{
    // A direct painter may hold an open QPainter on the canvas between calls; reset() closes it
    // before the canvas changes size.
    for (QwtInfo& info : _curves)
        info.directPainter->reset();
    QwtPlot::resizeEvent(event);
}
