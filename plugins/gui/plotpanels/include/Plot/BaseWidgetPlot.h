// Base of the plots that show the plot panels: the decorations they share
// (grid, baseline, threshold band, zoomer, panner, checkable legend, curve
// tracker), the configured axis ranges, and the slots through which the
// views push panel settings. Derived plots hold the curves. GUI thread only.
#pragma once

#include <qwt_plot.h>

#include <QRectF>

class QwtLegend;
class QwtPlotGrid;
class QwtPlotItem;
class QwtPlotMarker;
class QwtPlotZoneItem;
class QwtPlotZoomer;

class BaseWidgetPlot : public QwtPlot
{
    Q_OBJECT

public:
    explicit BaseWidgetPlot(QWidget* parent = nullptr);

    virtual int removeCurve(int index) = 0;
    virtual int curveCount() const = 0;
    // Repaints after the panel's data changed.
    virtual void refresh() = 0;
    // Empties every series (a panel reset).
    virtual void clear() = 0;

    QwtPlotZoomer* zoomer() const { return _zoomer; }
    QwtLegend* legendWidget() const { return _legend; }
    QwtPlotMarker* baseline() const { return _baseline; }
    QwtPlotZoneItem* thresholdZone() const { return _thresholdZone; }
    double baselineValue() const { return _baselineValue; }
    bool isXAutoScale() const { return _xAutoScale; }
    bool isYAutoScale() const { return _yAutoScale; }

public slots:
    virtual void setIntervalLength(double length);
    virtual void setXAxisAutoScale(bool on);
    virtual void setXAxisScale(double xmin, double xmax);
    virtual void setXAxisLogScale(bool on);
    virtual void setYAxisAutoScale(bool on);
    virtual void setYAxisScale(double ymin, double ymax);
    virtual void setYAxisLogScale(bool on);
    virtual void setShowGrid(bool on);
    virtual void setShowThresholds(bool on);
    virtual void setThresholds(double ymin, double ymax);
    virtual void setBaseline(double base);
    virtual void legendChecked(const QVariant& itemInfo, bool on);
    virtual void autoRescale(QRectF rect);
    virtual void setLegendVisible(bool visible);

protected:
    void showEvent(QShowEvent* event) override;
    // A press on a plot never reaches the widget behind it.
    void mousePressEvent(QMouseEvent* event) override;

    void createGrid();
    void createBaseline();
    void createThresholdZone();
    void createZoomer();
    void createPanner();
    void createLegend();
    void createTracker();

    // The configured ranges as the zoomer keeps rectangles: normalised (the
    // configured one has y from the maximum down, which Qwt would never
    // find equal to its own).
    QRectF zoomBase() const { return _scaleRect.normalized(); }
    // Shows or hides the item and ticks its legend box to match.
    void showItem(QwtPlotItem* item, bool on);

    QwtPlotGrid* _grid = nullptr;
    QwtPlotMarker* _baseline = nullptr;
    QwtPlotZoneItem* _thresholdZone = nullptr;
    QwtPlotZoomer* _zoomer = nullptr;
    QwtLegend* _legend = nullptr;
    // left = x minimum, width = x span, top = y maximum, bottom = y minimum
    QRectF _scaleRect;
    bool _xAutoScale = true;
    bool _yAutoScale = true;
    double _baselineValue = 0.0;
    // A scrolling plot keeps following its data in X while zoomed.
    bool _xAutoScaleWhileZoomed = false;

private:
    // The zoomer's base follows a new X range; a plot that was not zoomed
    // in also zooms to zoomTo.
    void rebaseZoomer(const QRectF& oldBase, const QRectF& zoomTo);
};
