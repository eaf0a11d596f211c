// The plots with one item per input (Plot1D, bar chart, histogram): bars on
// a log scale, the transparency of bars, removing an item, the legend shown
// again. Read back through Qwt's own API.
#include "Plot/BarChartWidgetPlot.h"
#include "Plot/HistogramWidgetPlot.h"
#include "Plot/Plot1DWidgetPlot.h"
#include "Plot/PolygonCurveData.h"

#include <qwt_column_symbol.h>
#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_marker.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{

// Lets the same tests run on the bar chart and the histogram, whose addCurve and item classes
// differ. Each entry makes a plot, adds one item and reads the item's baseline and drawn colour
// back through Qwt, so a test body needs no knowledge of the concrete kind, apart from setting a
// new colour.
struct Bars
{
    const char* name;
    // Returns a bare pointer that the caller owns; the tests put it into a unique_ptr at once.
    std::function<BaseWidgetPlot*()> make;
    // Adds one item in the colour; returns it.
    std::function<QwtPlotItem*(BaseWidgetPlot&, const QColor&)> add;
    std::function<double(const QwtPlotItem*)> baseline;
    std::function<QColor(const QwtPlotItem*)> drawnColour;
};

// The plots get only the addresses of these two series, so they have static lifetime and outlast
// every plot. No test here fills them, since baselines and colours can be read without samples.
PolygonCurveData points;
IntervalData intervals;

const Bars BarKinds[] = {
    {"BarChart", [] { return new BarChartWidgetPlot; },
     [](BaseWidgetPlot& plot, const QColor& colour)
     {
         static_cast<BarChartWidgetPlot&>(plot).addCurve("bars", colour, &points);
         // Each test adds a single item per plot, so the last one of this kind is the one just
         // added.
         return plot.itemList(QwtPlotItem::Rtti_PlotBarChart).last();
     },
     [](const QwtPlotItem* item) { return static_cast<const QwtPlotBarChart*>(item)->baseline(); },
     [](const QwtPlotItem* item) {
         return static_cast<const QwtPlotBarChart*>(item)->symbol()->palette().color(
             QPalette::Window);
     }},
    {"Histogram", [] { return new HistogramWidgetPlot; },
     [](BaseWidgetPlot& plot, const QColor& colour)
     {
         static_cast<HistogramWidgetPlot&>(plot).addCurve("bars", colour, &intervals);
         return plot.itemList(QwtPlotItem::Rtti_PlotHistogram).last();
     },
     [](const QwtPlotItem* item) { return static_cast<const QwtPlotHistogram*>(item)->baseline(); },
     [](const QwtPlotItem* item)
     {
         const auto* histogram = static_cast<const QwtPlotHistogram*>(item);
         // The brush and the column's fill agree.
         EXPECT_EQ(histogram->brush().color(),
                   histogram->symbol()->palette().color(QPalette::Window));
         return histogram->brush().color();
     }},
};

// Reads the first marker of the plot, so one must exist. The baseline test expects it to move
// together with the bars' baseline.
double markerY(const QwtPlot& plot)
{
    return static_cast<QwtPlotMarker*>(plot.itemList(QwtPlotItem::Rtti_PlotMarker).first())
        ->yValue();
}

TEST(ItemPlotsTest, BarsStandOnOneOnALogScaleUnlessTheBaselineWasSet)
{
    struct Case
    {
        double baseline;
        double onLog;
        double backOnLinear;
    };
    // Zero has no place on a log scale, so a baseline of 0 becomes 1 there and must come back as 0
    // on the linear scale. A baseline of 5 stays 5 throughout.
    const Case cases[] = {{0, 1, 0}, {5, 5, 5}};
    for (const Bars& kind : BarKinds)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(c.baseline));
            std::unique_ptr<BaseWidgetPlot> plot(kind.make());
            // The same item is read after both scale changes, so the plot has to update it in
            // place rather than replace it.
            const QwtPlotItem* item = kind.add(*plot, Qt::red);
            plot->setBaseline(c.baseline);
            plot->setYAxisLogScale(true);
            EXPECT_EQ(kind.baseline(item), c.onLog);
            EXPECT_EQ(markerY(*plot), c.onLog);
            plot->setYAxisLogScale(false);
            EXPECT_EQ(kind.baseline(item), c.backOnLinear);
            EXPECT_EQ(markerY(*plot), c.backOnLinear);
        }
}

TEST(ItemPlotsTest, OpaqueBarsAreDrawnHalfTransparent)
{
    struct Case
    {
        int alpha;
        int drawn;
    };
    // Only full opacity is softened, 255 to 128; an alpha of 60 that the user chose is kept as it
    // is.
    const Case cases[] = {{255, 128}, {60, 60}};
    for (const Bars& kind : BarKinds)
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(c.alpha));
            std::unique_ptr<BaseWidgetPlot> plot(kind.make());
            const QwtPlotItem* item = kind.add(*plot, QColor(255, 0, 0, c.alpha));
            EXPECT_EQ(kind.drawnColour(item), QColor(255, 0, 0, c.drawn));
            // A new colour follows the same rule.
            ColorGenerator colours(Qt::red, 160);
            colours.reset();
            colours.add(QColor(0, 0, 255, c.alpha));
            // The setters differ: the bar chart takes the whole generator, the histogram a single
            // colour, so next() has to hand out the blue just added.
            if (auto* bars = dynamic_cast<BarChartWidgetPlot*>(plot.get()))
                bars->setCurveColors(0, colours);
            else
                static_cast<HistogramWidgetPlot&>(*plot).setCurveColor(0, colours.next());
            EXPECT_EQ(kind.drawnColour(item), QColor(0, 0, 255, c.drawn));
        }
}

QStringList titles(const QwtPlot& plot)
{
    QStringList list;
    for (const QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        list.append(item->title().text());
    return list;
}

TEST(ItemPlotsTest, RemovingTheFirstCurveLeavesTheSecondAtIndexZero)
{
    // Declared before the plot so that they are destroyed after it; the curves are given their
    // addresses.
    PolygonCurveData a, b;
    Plot1DWidgetPlot plot;
    plot.addCurve("a", Qt::red, &a);
    // The expected results, 2 here and 1 after the removal, equal the number of curves then in the
    // plot.
    EXPECT_EQ(plot.addCurve("b", Qt::blue, &b), 2);
    EXPECT_EQ(plot.removeCurve(0), 1);
    EXPECT_EQ(titles(plot), QStringList{"b"});
    ColorGenerator colours(Qt::red, 160);
    colours.reset();
    colours.add(Qt::green);
    // Index 0 must now mean "b". Had the removal left the indices as they were, the green would
    // not reach the remaining curve.
    plot.setCurveColors(0, colours);
    EXPECT_EQ(static_cast<QwtPlotCurve*>(plot.itemList(QwtPlotItem::Rtti_PlotCurve).first())
                  ->pen()
                  .color(),
              QColor(Qt::green));
}

TEST(ItemPlotsTest, ALegendShownAgainKeepsAHiddenCurveUnticked)
{
    PolygonCurveData a, b, c;
    Plot1DWidgetPlot plot;
    plot.addCurve("a", Qt::red, &a);
    plot.addCurve("b", Qt::green, &b);
    plot.addCurve("c", Qt::blue, &c);
    QwtPlotItem* hidden = plot.itemList(QwtPlotItem::Rtti_PlotCurve)[1];
    // Called directly with the item's info, in place of a click on the legend entry. It hides the
    // curve, which the last check confirms.
    plot.legendChecked(plot.itemToInfo(hidden), false);

    plot.setLegendVisible(false);
    plot.setLegendVisible(true);
    // Fetched only after the legend was switched off and on, so that the ticks are read from the
    // legend now in the plot.
    auto* legend = static_cast<QwtLegend*>(plot.legend());
    ASSERT_NE(legend, nullptr);
    QList<bool> ticked;
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
    {
        const QList<QWidget*> labels = legend->legendWidgets(plot.itemToInfo(item));
        // Must hold before first() below, which is not valid on an empty list.
        ASSERT_EQ(labels.size(), 1);
        ticked.append(static_cast<QwtLegendLabel*>(labels.first())->isChecked());
    }
    EXPECT_EQ(ticked, (QList<bool>{true, false, true}));
    EXPECT_FALSE(hidden->isVisible());
}

} // namespace
