// The views of the plot panels keeping their plots in step: inputs coming
// and going, vector elements, the user's colours, autoscale holding back a
// range, threshold pairs. Panels fed by a real flow; plots read through
// Qwt's own API.
#include "FedPanels.h"

#include "Bench/OscilloscopePanel.h"
#include "Bench/Plot1DPanel.h"
#include "Bench/SlidingPanel.h"
#include "Bench/WidgetPanelView.h"
#include "Plot/BaseWidgetPlot.h"
#include "Plot/ColorGenerator.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_zoneitem.h>
#include <qwt_scale_div.h>

#include <memory>

namespace Bench
{
namespace
{

using Range = QPair<double, double>;

QList<QwtPlotCurve*> curvesOf(const QwtPlot& plot)
{
    QList<QwtPlotCurve*> curves;
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        curves.append(static_cast<QwtPlotCurve*>(item));
    return curves;
}

QStringList titlesOf(const QwtPlot& plot)
{
    QStringList titles;
    for (const QwtPlotCurve* curve : curvesOf(plot))
        titles.append(curve->title().text());
    return titles;
}

QList<QColor> pensOf(const QwtPlot& plot)
{
    QList<QColor> pens;
    for (const QwtPlotCurve* curve : curvesOf(plot))
        pens.append(curve->pen().color());
    return pens;
}

// The colours a fresh view hands out: the generator's, from its seed.
QList<QColor> generated(int n)
{
    ColorGenerator colours(QColor(178, 22, 0), 160);
    QList<QColor> list;
    for (int i = 0; i < n; ++i)
        list.append(colours.next());
    return list;
}

// Titles of the curves the plot lets go, in that order.
QStringList detachedFrom(QwtPlot& plot, const std::function<void()>& change)
{
    QStringList detached;
    QObject::connect(&plot, &QwtPlot::itemAttached, &plot,
                     [&detached](QwtPlotItem* item, bool on)
                     {
                         // Told from the item's destructor, so only its
                         // base is left to ask.
                         if (!on)
                             detached.append(item->title().text());
                     });
    change();
    QObject::disconnect(&plot, &QwtPlot::itemAttached, &plot, nullptr);
    return detached;
}

class PlotViewsTest : public Testing::FedPanels
{
protected:
    PlotViewsTest() : FedPanels("PlotViewsTest") {}

    template <class P> BaseWidgetPlot* open(std::unique_ptr<P>& panel)
    {
        panel = make<P>();
        view.reset(panel->createWidgetView());
        return dynamic_cast<BaseWidgetPlot*>(view->getWidget());
    }

    std::unique_ptr<WidgetPanelView> view;
};

TEST_F(PlotViewsTest, InputsComeWithTheNextColoursAndGoFromTheLast)
{
    std::unique_ptr<Plot1DPanel> panel;
    BaseWidgetPlot* plot = open(panel);
    ASSERT_NE(plot, nullptr);
    // Smaller than a plot can be: the view grows it to what it needs.
    panel->resize(40, 30);
    EXPECT_EQ(plot->size(), QSize(40, 30).expandedTo(plot->minimumSizeHint()));

    Testing::setText(*panel, "pinNumber", "3");
    EXPECT_EQ(titlesOf(*plot), (QStringList{"input#1", "input#2", "input#3"}));
    EXPECT_EQ(pensOf(*plot), generated(3));

    const QStringList gone =
        detachedFrom(*plot, [&panel] { Testing::setText(*panel, "pinNumber", "1"); });
    EXPECT_EQ(gone, (QStringList{"input#3", "input#2"}));
    EXPECT_EQ(titlesOf(*plot), QStringList{"input#1"});
}

TEST_F(PlotViewsTest, ElementCurvesFollowTheVectorAndRecolourAll)
{
    std::unique_ptr<OscilloscopePanel> panel;
    BaseWidgetPlot* plot = open(panel);
    Testing::setText(*panel, "Colors", "#ff0000");
    FilterElement* feeder = feed(*panel, "input#1");
    send(feeder, "1 1 5");
    panel->tick();
    EXPECT_EQ(titlesOf(*plot), QStringList{"input#1[0]"});

    send(feeder, "1 3 1 2 3");
    panel->tick();
    EXPECT_EQ(titlesOf(*plot), (QStringList{"input#1[0]", "input#1[1] ", "input#1[2] "}));
    // The user's colour first, then generated ones turned on from it.
    ColorGenerator colours(Qt::red, 160);
    colours.reset();
    colours.add(Qt::red);
    const QList<QColor> expected{colours.next(), colours.next(), colours.next()};
    EXPECT_EQ(pensOf(*plot), expected);

    const QStringList gone = detachedFrom(*plot,
                                          [&]
                                          {
                                              send(feeder, "1 1 9");
                                              panel->tick();
                                          });
    EXPECT_EQ(gone, (QStringList{"input#1[2] ", "input#1[1] "}));
    EXPECT_EQ(pensOf(*plot), QList<QColor>{Qt::red});
}

TEST_F(PlotViewsTest, TwoUserColoursOnThreeInputsThenTheSecondTurned)
{
    std::unique_ptr<Plot1DPanel> panel;
    BaseWidgetPlot* plot = open(panel);
    Testing::setText(*panel, "pinNumber", "3");
    Testing::setText(*panel, "Colors", "#ff0000,#0000ff");
    const QColor blue(Qt::blue);
    const QColor turned =
        QColor::fromHsv((blue.hsvHue() + 160) % 360, blue.hsvSaturation(), blue.value());
    EXPECT_EQ(pensOf(*plot), (QList<QColor>{Qt::red, Qt::blue, turned}));
}

Range yAxis(QwtPlot& plot)
{
    plot.updateAxes();
    const QwtScaleDiv& div = plot.axisScaleDiv(QwtPlot::yLeft);
    return {div.lowerBound(), div.upperBound()};
}

TEST_F(PlotViewsTest, AutoscaleHoldsTheRangeBackUntilSwitchedOff)
{
    std::unique_ptr<SlidingPanel> sliding;
    std::unique_ptr<Plot1DPanel> plot1d;
    for (int kind = 0; kind < 2; ++kind)
    {
        BaseWidgetPlot* plot = kind == 0 ? open(sliding) : open(plot1d);
        PanelBase& panel = *view->getPanel();
        ASSERT_TRUE(plot->axisAutoScale(QwtPlot::yLeft));
        Testing::setText(panel, "YAxisMin", "-7");
        // Qwt would have left autoscale for a pushed range.
        EXPECT_TRUE(plot->axisAutoScale(QwtPlot::yLeft));
        Testing::setText(panel, "autoScale", "0");
        EXPECT_FALSE(plot->axisAutoScale(QwtPlot::yLeft));
        EXPECT_EQ(yAxis(*plot).first, -7.0);
        // Off, a range change goes straight through.
        Testing::setText(panel, "YAxisMax", "9");
        EXPECT_EQ(yAxis(*plot), Range(-7, 9));
    }
}

TEST_F(PlotViewsTest, OneThresholdChangedReappliesThePair)
{
    std::unique_ptr<OscilloscopePanel> panel;
    BaseWidgetPlot* plot = open(panel);
    const auto* zone =
        static_cast<QwtPlotZoneItem*>(plot->itemList(QwtPlotItem::Rtti_PlotZone).first());
    Testing::setText(*panel, "thresholdMin", "-0.25");
    Testing::setText(*panel, "thresholdMax", "0.75");
    EXPECT_EQ(zone->interval().minValue(), -0.25);
    EXPECT_EQ(zone->interval().maxValue(), 0.75);
    Testing::setText(*panel, "showThresholds", "1");
    EXPECT_TRUE(zone->isVisible());
}

} // namespace
} // namespace Bench
