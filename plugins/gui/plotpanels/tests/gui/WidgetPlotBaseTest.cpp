// What every widget plot shares, read back through Qwt's own API: the
// decorations after construction, the zoomer following configured ranges,
// un-zooming, the cross that is no baseline, the legend, mouse presses.
#include "Plot/BarChartWidgetPlot.h"
#include "Plot/HistogramWidgetPlot.h"
#include "Plot/OscilloscopeWidgetPlot.h"
#include "Plot/Plot1DWidgetPlot.h"
#include "Plot/Plot2DWidgetPlot.h"
#include "Plot/SlidingWidgetPlot.h"

#include <qwt_legend.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_div.h>

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

using Factory = std::function<BaseWidgetPlot*()>;

struct PlotKind
{
    const char* name;
    Factory make;
    bool autoScaled; // Qwt autoscale on both axes after construction
    bool hasLegend;
    bool hasHLine; // a horizontal baseline marker
};

const PlotKind Kinds[] = {
    {"Oscilloscope", [] { return new OscilloscopeWidgetPlot; }, false, false, false},
    {"Sliding", [] { return new SlidingWidgetPlot; }, true, true, true},
    {"Plot1D", [] { return new Plot1DWidgetPlot; }, true, true, true},
    {"Plot2D", [] { return new Plot2DWidgetPlot; }, true, true, true},
    {"BarChart", [] { return new BarChartWidgetPlot; }, true, true, true},
    {"Histogram", [] { return new HistogramWidgetPlot; }, true, true, true},
};

QwtPlotZoomer* zoomerOf(const QwtPlot& plot)
{
    return plot.canvas()->findChild<QwtPlotZoomer*>();
}

QwtPlotMarker* markerOf(const QwtPlot& plot)
{
    const QwtPlotItemList markers = plot.itemList(QwtPlotItem::Rtti_PlotMarker);
    return markers.size() == 1 ? static_cast<QwtPlotMarker*>(markers.first()) : nullptr;
}

QwtPlotZoneItem* zoneOf(const QwtPlot& plot)
{
    const QwtPlotItemList zones = plot.itemList(QwtPlotItem::Rtti_PlotZone);
    return zones.size() == 1 ? static_cast<QwtPlotZoneItem*>(zones.first()) : nullptr;
}

QPair<double, double> baseXAxis(QwtPlot& plot)
{
    plot.updateAxes();
    const QwtScaleDiv& div = plot.axisScaleDiv(QwtPlot::xBottom);
    return {div.lowerBound(), div.upperBound()};
}

QPair<double, double> baseYAxis(QwtPlot& plot)
{
    plot.updateAxes();
    const QwtScaleDiv& div = plot.axisScaleDiv(QwtPlot::yLeft);
    return {div.lowerBound(), div.upperBound()};
}

using Range = QPair<double, double>;

TEST(WidgetPlotBaseTest, DecorationsAfterConstruction)
{
    for (const PlotKind& kind : Kinds)
    {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<BaseWidgetPlot> plot(kind.make());
        EXPECT_EQ(plot->axisAutoScale(QwtPlot::xBottom), kind.autoScaled);
        EXPECT_EQ(plot->axisAutoScale(QwtPlot::yLeft), kind.autoScaled);
        EXPECT_FALSE(plot->autoReplot());
        EXPECT_EQ(plot->palette().color(QPalette::Inactive, QPalette::Window), QColor(Qt::white));

        QwtPlotZoneItem* zone = zoneOf(*plot);
        ASSERT_NE(zone, nullptr);
        EXPECT_FALSE(zone->isVisible());
        EXPECT_EQ(zone->interval().minValue(), -1.0);
        EXPECT_EQ(zone->interval().maxValue(), 1.0);
        EXPECT_EQ(zone->orientation(), Qt::Horizontal);

        QwtPlotMarker* marker = markerOf(*plot);
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->lineStyle(), kind.hasHLine ? QwtPlotMarker::HLine : QwtPlotMarker::Cross);
        EXPECT_EQ(marker->yValue(), 0.0);

        EXPECT_EQ(plot->legend() != nullptr, kind.hasLegend);
        if (kind.hasLegend)
            EXPECT_EQ(plot->plotLayout()->legendPosition(), QwtPlot::BottomLegend);
        EXPECT_NE(zoomerOf(*plot), nullptr);
    }
}

// A plot whose axes show the configured ranges and whose zoomer rests there.
class ConfiguredPlot : public ::testing::Test
{
protected:
    ConfiguredPlot()
    {
        plot.setXAxisAutoScale(false);
        plot.setYAxisAutoScale(false);
        plot.setYAxisScale(-1, 1);
        plot.setXAxisScale(0, 5);
        plot.replot();
        zoomer->setZoomBase(false);
    }

    Plot2DWidgetPlot plot;
    QwtPlotZoomer* zoomer = zoomerOf(plot);
};

TEST_F(ConfiguredPlot, ANewXRangeNotZoomedInZoomsTheZoomerThere)
{
    ASSERT_EQ(zoomer->zoomRect(), QRectF(0, -1, 5, 2));
    plot.setXAxisScale(0, 10);
    EXPECT_EQ(zoomer->zoomRect(), QRectF(0, -1, 10, 2));
    EXPECT_EQ(zoomer->zoomBase(), QRectF(0, -1, 10, 2));
    EXPECT_EQ(baseXAxis(plot), Range(0, 10));
}

TEST_F(ConfiguredPlot, ANewXRangeZoomedInOnlyMovesTheZoomBase)
{
    zoomer->zoom(QRectF(1, -0.5, 2, 1));
    plot.replot();
    plot.setXAxisScale(0, 10);
    EXPECT_EQ(zoomer->zoomBase(), QRectF(0, -1, 10, 2));
    // Still the user's rectangle on the zoomer's stack.
    EXPECT_EQ(zoomer->zoomRect(), QRectF(1, -0.5, 2, 1));
    EXPECT_EQ(baseXAxis(plot), Range(0, 10));
}

TEST_F(ConfiguredPlot, ANewYRangeLeavesTheZoomBase)
{
    const QRectF base = zoomer->zoomBase();
    plot.setYAxisScale(-3, 3);
    EXPECT_EQ(zoomer->zoomBase(), base);
    EXPECT_EQ(baseYAxis(plot), Range(-3, 3));
}

void send(QWidget* widget, QEvent::Type type, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers)
{
    const QPoint at(widget->width() / 2, widget->height() / 2);
    QMouseEvent event(type, at, widget->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, modifiers);
    QApplication::sendEvent(widget, &event);
}

void unzoomWithControlRightButton(QwtPlot& plot)
{
    send(plot.canvas(), QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier);
    send(plot.canvas(), QEvent::MouseButtonRelease, Qt::RightButton, Qt::ControlModifier);
}

TEST_F(ConfiguredPlot, UnzoomingRestoresTheConfiguredRangesOrAutoscale)
{
    plot.resize(400, 300);
    plot.show();
    for (const bool yAuto : {false, true})
    {
        SCOPED_TRACE(yAuto);
        plot.setYAxisAutoScale(yAuto);
        zoomer->zoom(QRectF(1, -0.5, 2, 1));
        plot.replot();
        ASSERT_EQ(baseXAxis(plot), Range(1, 3));
        unzoomWithControlRightButton(plot);
        EXPECT_EQ(zoomer->zoomRectIndex(), 0u);
        EXPECT_EQ(baseXAxis(plot), Range(0, 5));
        EXPECT_EQ(plot.axisAutoScale(QwtPlot::yLeft), yAuto);
        if (!yAuto)
            EXPECT_EQ(baseYAxis(plot), Range(-1, 1));
    }
}

TEST(WidgetPlotBaseTest, TheOscilloscopeCrossStaysWhereTheBaselineGoes)
{
    OscilloscopeWidgetPlot scope;
    scope.setIntervalLength(1000);
    scope.setBaseline(5);
    EXPECT_EQ(markerOf(scope)->value(), QPointF(500, 0));

    Plot1DWidgetPlot plot;
    plot.setBaseline(5);
    EXPECT_EQ(markerOf(plot)->yValue(), 5.0);
}

TEST(WidgetPlotBaseTest, LegendCheckedWithoutAnItemDoesNothing)
{
    Plot1DWidgetPlot plot;
    const QwtPlotItemList before = plot.itemList();
    plot.legendChecked(QVariant(), false);
    plot.legendChecked(QVariant::fromValue(42), true);
    EXPECT_EQ(plot.itemList(), before);
    for (const QwtPlotItem* item : before)
        EXPECT_EQ(item->isVisible(), item->rtti() != QwtPlotItem::Rtti_PlotZone);
}

TEST(WidgetPlotBaseTest, LegendShownTwiceIsOneLegend)
{
    Plot1DWidgetPlot plot;
    plot.setLegendVisible(true);
    plot.setLegendVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(plot.findChildren<QwtLegend*>().size(), 1);
    EXPECT_NE(plot.legend(), nullptr);
    plot.setLegendVisible(false);
    EXPECT_EQ(plot.legend(), nullptr);
    EXPECT_TRUE(plot.findChildren<QwtLegend*>().isEmpty());
}

class PressRecorder : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(WidgetPlotBaseTest, APressStaysOnThePlot)
{
    // A plain Qwt plot lets the press through, which is what ours must not.
    struct Case
    {
        std::function<QwtPlot*(QWidget*)> make;
        int parentPresses;
    };
    const Case cases[] = {
        {[](QWidget* parent) { return new QwtPlot(parent); }, 1},
        {[](QWidget* parent) { return new Plot1DWidgetPlot(parent); }, 0},
        {[](QWidget* parent) { return new OscilloscopeWidgetPlot(parent); }, 0},
    };
    for (const Case& c : cases)
    {
        PressRecorder parent;
        parent.resize(300, 200);
        QwtPlot* plot = c.make(&parent);
        plot->resize(300, 200);
        send(plot, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
        EXPECT_EQ(parent.presses, c.parentPresses);
    }
}

} // namespace
