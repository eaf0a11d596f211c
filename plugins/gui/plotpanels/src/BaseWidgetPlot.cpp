/*
 * Sets up the common parts of the widget plots and keeps their axis ranges, zoom and legend in
 * step. The create functions are separate so that a subclass builds just the parts it needs;
 * setters test the optional pointers before use. _scaleRect holds the range of the unzoomed view,
 * to which the axes return when auto scaling ends or the user zooms out fully. Automatic
 * replotting is off, so axis changes need a replot() to show.
 */
#include "Plot/BaseWidgetPlot.h"

#include "Plot/CurveTracker.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_picker_machine.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_panner.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <QMouseEvent>

BaseWidgetPlot::BaseWidgetPlot(QWidget* parent) : QwtPlot(parent)
{
    setAutoReplot(false);
    QPalette palette = this->palette();
    // Set for all colour groups, so the background stays white when the window is inactive or
    // disabled.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        palette.setBrush(static_cast<QPalette::ColorGroup>(group), QPalette::Window,
                         QBrush(Qt::white));
    setPalette(palette);
    plotLayout()->setAlignCanvasToScales(true);
    for (int axis = 0; axis < QwtPlot::axisCnt; ++axis)
        axisWidget(axis)->setMargin(0);
}

void BaseWidgetPlot::createGrid()
{
    _grid = new QwtPlotGrid;
    _grid->setPen(Qt::gray, 0.0, Qt::DotLine);
    _grid->enableX(true);
    _grid->enableXMin(true);
    _grid->enableY(true);
    _grid->enableYMin(false);
    // X minor lines exist but are drawn invisible.
    _grid->setMinorPen(Qt::transparent, 0.0, Qt::SolidLine);
    _grid->attach(this);
}

void BaseWidgetPlot::createBaseline()
{
    _baseline = new QwtPlotMarker;
    _baseline->setLabel(QwtText());
    _baseline->setLineStyle(QwtPlotMarker::HLine);
    _baseline->setYValue(0.0);
    _baseline->setLinePen(Qt::gray, 0.0, Qt::DashLine);
    _baseline->attach(this);
}

void BaseWidgetPlot::createThresholdZone()
{
    // Horizontal orientation makes the interval a range of y values. The zone stays hidden until
    // setShowThresholds().
    _thresholdZone = new QwtPlotZoneItem;
    _thresholdZone->setOrientation(Qt::Horizontal);
    _thresholdZone->setInterval(-1.0, 1.0);
    // Qwt places the grid at z 10 and curves at 20 by default, so the zone lies over the grid and
    // under the curves.
    _thresholdZone->setZ(11);
    _thresholdZone->setVisible(false);
    QColor line(Qt::darkMagenta);
    line.setAlpha(100);
    _thresholdZone->setPen(line, 0.0, Qt::SolidLine);
    QColor fill(Qt::darkMagenta);
    fill.setAlpha(20);
    _thresholdZone->setBrush(QBrush(fill, Qt::SolidPattern));
    _thresholdZone->attach(this);
}

// Call this after the canvas and the initial axis ranges are set: the zoomer belongs to the
// current canvas and takes its first base from the current scales.
void BaseWidgetPlot::createZoomer()
{
    _zoomer = new QwtPlotZoomer(canvas(), true);
    _zoomer->setRubberBandPen(QPen(Qt::black));
    _zoomer->setTrackerPen(QPen(Qt::black));
    // Ctrl with the right button goes back to the zoom base, the right button alone one step back
    // in the zoom stack.
    _zoomer->setMousePattern(QwtEventPattern::MouseSelect2, Qt::RightButton, Qt::ControlModifier);
    _zoomer->setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
    connect(_zoomer, &QwtPlotZoomer::zoomed, this, &BaseWidgetPlot::autoRescale);
}

void BaseWidgetPlot::createPanner()
{
    auto* panner = new QwtPlotPanner(canvas());
    // Ctrl keeps panning apart from the zoomer, which selects with the plain left button.
    panner->setMouseButton(Qt::LeftButton, Qt::ControlModifier);
}

void BaseWidgetPlot::createLegend()
{
    // Qwt deletes a legend it replaces.
    _legend = new QwtLegend;
    _legend->setDefaultItemMode(QwtLegendData::Checkable);
    insertLegend(_legend, QwtPlot::BottomLegend, -1.0);
    connect(_legend, &QwtLegend::checked, this,
            [this](const QVariant& info, bool on, int) { legendChecked(info, on); });
}

void BaseWidgetPlot::createTracker()
{
    auto* tracker = new CurveTracker(canvas());
    // Replaces the tracker's drag machine, so the values follow the mouse without a pressed
    // button.
    tracker->setStateMachine(new QwtPickerTrackerMachine);
    tracker->setRubberBandPen(QColor("MediumOrchid"));
}

void BaseWidgetPlot::showEvent(QShowEvent* event)
{
    QwtPlot::showEvent(event);
    replot();
}

void BaseWidgetPlot::mousePressEvent(QMouseEvent* event)
{
    QwtPlot::mousePressEvent(event);
    // An accepted press is not passed on to the parent widget.
    event->accept();
}

// Moves the zoomer to a new base. A view that showed the whole old base follows to zoomTo; a view
// the user had zoomed into is left as it is.
void BaseWidgetPlot::rebaseZoomer(const QRectF& oldBase, const QRectF& zoomTo)
{
    // Must be read first, because setZoomBase() rebuilds the zoom stack. The old base is
    // normalised for the comparison, since _scaleRect has its y edges swapped.
    const QRectF current = _zoomer->zoomRect();
    _zoomer->setZoomBase(zoomBase());
    if (current == oldBase.normalized())
        _zoomer->zoom(zoomTo);
}

void BaseWidgetPlot::setIntervalLength(double length)
{
    // A copy from before the change, needed to tell whether the view was fully zoomed out.
    const QRectF oldBase = _scaleRect;
    _scaleRect.setWidth(length);
    if (_zoomer)
    {
        QRectF zoomTo = _zoomer->zoomRect();
        zoomTo.setWidth(length);
        rebaseZoomer(oldBase, zoomTo);
    }
    setAxisScale(QwtPlot::xBottom, _scaleRect.left(), _scaleRect.left() + length);
}

void BaseWidgetPlot::setXAxisAutoScale(bool on)
{
    setAxisAutoScale(QwtPlot::xBottom, on);
    _xAutoScale = on;
    if (!on)
        setAxisScale(QwtPlot::xBottom, _scaleRect.left(), _scaleRect.right());
}

void BaseWidgetPlot::setXAxisScale(double xmin, double xmax)
{
    const QRectF oldBase = _scaleRect;
    _scaleRect.setLeft(xmin);
    _scaleRect.setRight(xmax);
    if (_zoomer)
        rebaseZoomer(oldBase, _scaleRect);
    setAxisScale(QwtPlot::xBottom, xmin, xmax);
}

void BaseWidgetPlot::setXAxisLogScale(bool on)
{
    if (on)
        setAxisScaleEngine(QwtPlot::xBottom, new QwtLogScaleEngine(10));
    else
        setAxisScaleEngine(QwtPlot::xBottom, new QwtLinearScaleEngine(10));
}

void BaseWidgetPlot::setYAxisAutoScale(bool on)
{
    setAxisAutoScale(QwtPlot::yLeft, on);
    _yAutoScale = on;
    if (!on)
        setAxisScale(QwtPlot::yLeft, _scaleRect.bottom(), _scaleRect.top());
}

void BaseWidgetPlot::setYAxisScale(double ymin, double ymax)
{
    // Top holds the larger y and bottom the smaller, against Qt's convention: a range of -1 to 1
    // gives top 1, bottom -1 and height -2. Code that reads the range must take bottom as the
    // minimum.
    _scaleRect.setTop(ymax);
    _scaleRect.setBottom(ymin);
    setAxisScale(QwtPlot::yLeft, ymin, ymax);
}

void BaseWidgetPlot::setYAxisLogScale(bool on)
{
    // The plot owns the engine and deletes the one it replaces.
    if (on)
        setAxisScaleEngine(QwtPlot::yLeft, new QwtLogScaleEngine(10));
    else
        setAxisScaleEngine(QwtPlot::yLeft, new QwtLinearScaleEngine(10));
}

void BaseWidgetPlot::setShowGrid(bool on)
{
    if (_grid)
        _grid->setVisible(on);
}

void BaseWidgetPlot::setShowThresholds(bool on)
{
    if (_thresholdZone)
        _thresholdZone->setVisible(on);
}

void BaseWidgetPlot::setThresholds(double ymin, double ymax)
{
    if (_thresholdZone)
        _thresholdZone->setInterval(ymin, ymax);
}

void BaseWidgetPlot::setBaseline(double base)
{
    _baselineValue = base;
    // Only a horizontal line is moved; a marker of another style, such as the oscilloscope's
    // cross, keeps its place.
    if (_baseline && _baseline->lineStyle() == QwtPlotMarker::HLine)
        _baseline->setYValue(base);
}

void BaseWidgetPlot::legendChecked(const QVariant& itemInfo, bool on)
{
    if (QwtPlotItem* item = infoToItem(itemInfo))
        showItem(item, on);
}

void BaseWidgetPlot::autoRescale(QRectF)
{
    if (!_zoomer)
        return;
    // Index 0 is the base of the zoom stack, so the user has zoomed out fully and each axis goes
    // back to auto scaling or to its stored range.
    if (_zoomer->zoomRectIndex() == 0)
    {
        if (!_xAutoScale)
            setAxisScale(QwtPlot::xBottom, _scaleRect.left(),
                         _scaleRect.left() + _scaleRect.width());
        else
            setAxisAutoScale(QwtPlot::xBottom, true);
        if (_yAutoScale)
            setAxisAutoScale(QwtPlot::yLeft, true);
        else
            setAxisScale(QwtPlot::yLeft, _scaleRect.bottom(), _scaleRect.top());
        replot();
    }
    else if (_xAutoScale && _xAutoScaleWhileZoomed)
        setAxisAutoScale(QwtPlot::xBottom, true);
}

void BaseWidgetPlot::setLegendVisible(bool visible)
{
    if (visible)
    {
        createLegend();
        return;
    }
    insertLegend(nullptr);
    // insertLegend() has deleted the old legend, and showItem() tests this pointer.
    _legend = nullptr;
}

void BaseWidgetPlot::showItem(QwtPlotItem* item, bool on)
{
    item->setVisible(on);
    if (_legend)
    {
        // Keeps the label right when the item was switched by code and not by a click.
        // QwtLegendLabel::setChecked() emits no signal, so this does not lead back into
        // legendChecked().
        const QList<QWidget*> widgets = _legend->legendWidgets(itemToInfo(item));
        if (widgets.size() == 1)
            if (auto* label = qobject_cast<QwtLegendLabel*>(widgets.first()))
                label->setChecked(on);
    }
    replot();
}
