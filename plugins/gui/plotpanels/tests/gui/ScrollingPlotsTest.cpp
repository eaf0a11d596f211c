// The Oscilloscope and Sliding plots behind their views, their panels fed
// by a real flow: page turns, reset, one curve per vector element, the
// legend order of inputs added out of order, the window length. Read back
// through Qwt's own API.
#include "FedPanels.h"

#include "Bench/OscilloscopePanel.h"
#include "Bench/SlidingPanel.h"
#include "Bench/WidgetPanelView.h"
#include "Plot/OscilloscopeWidgetPlot.h"
#include "Plot/SlidingCurveData.h"
#include "Plot/SlidingWidgetPlot.h"

#include <qwt_legend.h>
#include <qwt_legend_label.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_zoomer.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_div.h>

#include <QImage>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>

namespace Bench
{
namespace
{

using Range = QPair<double, double>;

// Element e of sample x is x % 7 + e, which keeps the values small: plotRows(8, 10, 2) gives "1 2
// 1 2;1 2 2 3". The x is not in the text; the panel counts its samples itself, so from and to set
// how many are sent and where the pattern begins.
std::string plotRows(int from, int to, int elements = 1)
{
    std::string text;
    for (int x = from; x < to; ++x)
    {
        // Tested by the text and not by x, since from need not be 0.
        if (!text.empty())
            text += ";";
        text += "1 " + std::to_string(elements);
        for (int e = 0; e < elements; ++e)
            text += " " + std::to_string(x % 7 + e);
    }
    return text;
}

Range xAxis(QwtPlot& plot)
{
    // Qwt puts a new range into the scale division only when the axes are updated; without this
    // the previous bounds could be read.
    plot.updateAxes();
    const QwtScaleDiv& div = plot.axisScaleDiv(QwtPlot::xBottom);
    return {div.lowerBound(), div.upperBound()};
}

QList<QwtPlotCurve*> plotCurvesOf(const QwtPlot& plot)
{
    QList<QwtPlotCurve*> curves;
    // The filter by Rtti_PlotCurve is what makes the static_cast below valid.
    for (QwtPlotItem* item : plot.itemList(QwtPlotItem::Rtti_PlotCurve))
        curves.append(static_cast<QwtPlotCurve*>(item));
    return curves;
}

QStringList plotTitlesOf(const QwtPlot& plot)
{
    QStringList titles;
    for (const QwtPlotCurve* curve : plotCurvesOf(plot))
        titles.append(curve->title().text());
    return titles;
}

// Reads the first marker of the plot and so needs a plot that has one.
double crossX(const QwtPlot& plot)
{
    return static_cast<QwtPlotMarker*>(plot.itemList(QwtPlotItem::Rtti_PlotMarker).first())
        ->xValue();
}

// Members are destroyed in reverse order: the view goes before the panel it shows. plot is the
// view's widget and is valid only as long as that view.
class ScrollingPlotsTest : public Testing::FedPanels
{
protected:
    ScrollingPlotsTest() : FedPanels("ScrollingPlotsTest") {}

    void openScope(int samplesNumber)
    {
        scope = make<OscilloscopePanel>();
        Testing::setText(*scope, "samplesNumber", std::to_string(samplesNumber));
        feeder = feed(*scope, "input#1");
        view.reset(scope->createWidgetView());
        plot = dynamic_cast<OscilloscopeWidgetPlot*>(view->getWidget());
        // ASSERT_ works only in a function returning void, which is why the plot is left in a
        // member and not returned.
        ASSERT_NE(plot, nullptr);
    }
    void sendAndTick(const std::string& matrices)
    {
        send(feeder, matrices);
        scope->tick();
    }

    std::unique_ptr<OscilloscopePanel> scope;
    FilterElement* feeder = nullptr;
    std::unique_ptr<WidgetPanelView> view;
    OscilloscopeWidgetPlot* plot = nullptr;
};

// 1001 samples end at x = 1000, still on the page 0 to 1000, and only x = 1001 turns it. The
// marker stands at the middle of the page, so it moves from 500 to 1500.
TEST_F(ScrollingPlotsTest, TheOscilloscopePageTurnsOnceTheNewestSampleLiesBeyondIt)
{
    openScope(1000);
    sendAndTick(plotRows(0, 600));
    sendAndTick(plotRows(600, 1001));
    EXPECT_EQ(xAxis(*plot), Range(0, 1000));
    EXPECT_EQ(crossX(*plot), 500.0);
    sendAndTick(plotRows(1001, 1002));
    EXPECT_EQ(xAxis(*plot), Range(1000, 2000));
    EXPECT_EQ(crossX(*plot), 1500.0);
}

TEST_F(ScrollingPlotsTest, TheOscilloscopesSampleAxisReadsWholeNumbers)
{
    openScope(1000);
    const QwtScaleDraw* axis = plot->axisScaleDraw(QwtPlot::xBottom);
    // Large values are the point: six significant digits, a usual default for doubles, would turn
    // 1176200 into an exponent form. A fraction is dropped as well.
    const struct
    {
        double value;
        const char* digits;
    } labels[] = {{0, "0"}, {500, "500"}, {1176200, "1176200"}, {1176200.4, "1176200"}};
    // The group separator is taken out so that the test also holds where 1176200 is written with
    // separators.
    for (const auto& l : labels)
        EXPECT_EQ(axis->label(l.value).text().remove(QLocale().groupSeparator()), l.digits)
            << l.value;
}

TEST_F(ScrollingPlotsTest, ManySamplesPerTickTurnAsManyPagesAsTheNewestNeeds)
{
    struct Case
    {
        int samples; // in one tick, x = 0 ...
        Range page;
    };
    // The newest x is one less than the count. 101 samples end at 100, on the edge, and stay; 102
    // end at 101 and turn once; 350 end at 349 and turn three times within one tick; 401 end at
    // 400, the edge of the third turned page.
    const Case cases[] = {{101, {0, 100}}, {102, {100, 200}}, {350, {300, 400}}, {401, {300, 400}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.samples);
        openScope(100);
        sendAndTick(plotRows(0, c.samples));
        EXPECT_EQ(xAxis(*plot), c.page);
        EXPECT_EQ(crossX(*plot), (c.page.first + c.page.second) / 2);
        // The page shows the newest sample.
        const QwtPlotCurve* curve = plotCurvesOf(*plot).first();
        const double newest = curve->sample(curve->dataSize() - 1).x();
        EXPECT_EQ(newest, c.samples - 1);
        EXPECT_GE(newest, c.page.first);
        EXPECT_LE(newest, c.page.second);
    }
}

TEST_F(ScrollingPlotsTest, ResetAfterThreePageTurnsClearsThePlotBeforeTheRepaint)
{
    openScope(100);
    // Three ticks of 101 samples end at x = 100, 201 and 302, which leaves the page 300 to 400.
    for (int tick = 0; tick < 3; ++tick)
        sendAndTick(plotRows(tick * 101, (tick + 1) * 101));
    ASSERT_EQ(xAxis(*plot), Range(300, 400));
    QwtPlotZoomer* zoomer = plot->canvas()->findChild<QwtPlotZoomer*>();
    // A zoom inside the current page, so that the reset has one to undo; the next line makes sure
    // that it took hold.
    zoomer->zoom(QRectF(310, 0, 20, 2));
    ASSERT_GT(zoomer->zoomRectIndex(), 0u);

    // No tick follows before the checks: the reset alone must bring the page, marker, zoom and
    // curves back.
    scope->properties().get("Reset").set();
    EXPECT_EQ(xAxis(*plot), Range(0, 100));
    EXPECT_EQ(crossX(*plot), 50.0);
    EXPECT_EQ(zoomer->zoomRectIndex(), 0u);
    for (const QwtPlotCurve* curve : plotCurvesOf(*plot))
        EXPECT_EQ(curve->dataSize(), 0u);
    // The series are the panel's own: the next sample starts again at 0.
    sendAndTick(plotRows(0, 1));
    EXPECT_EQ(plotCurvesOf(*plot).first()->sample(0), QPointF(0, 0));
}

TEST_F(ScrollingPlotsTest, AVectorInputGetsOneCurvePerElementRecolouredInElementOrder)
{
    openScope(100);
    sendAndTick(plotRows(0, 1, 3));
    EXPECT_EQ(plotTitlesOf(*plot), (QStringList{"input#1[0]", "input#1[1] ", "input#1[2] "}));
    // After reset() the added colours are handed out first, in the order of adding, before the
    // generator makes any of its own.
    ColorGenerator colours(QColor(178, 22, 0), 160);
    colours.reset();
    colours.add(Qt::red);
    colours.add(Qt::green);
    colours.add(Qt::blue);
    // The 0 is the input, not a curve: its three element curves take one colour each, in element
    // order.
    plot->setCurveColors(0, colours);
    QList<QColor> pens;
    for (const QwtPlotCurve* curve : plotCurvesOf(*plot))
        pens.append(curve->pen().color());
    EXPECT_EQ(pens, (QList<QColor>{Qt::red, Qt::green, Qt::blue}));

    // One call removes the curves of every element of the input.
    EXPECT_EQ(plot->removeCurve(0), 0);
    EXPECT_TRUE(plotCurvesOf(*plot).isEmpty());
}

// Works on the plot alone, without a panel or flow, so the test has to own the series that a panel
// would otherwise keep.
class SlidingPlotTest : public ::testing::Test
{
protected:
    CurveData* series(int points)
    {
        // Held by pointer, so the addresses already given to the plot stay valid when the vector
        // grows.
        _series.push_back(std::make_unique<SlidingCurveData>(1000));
        for (int x = 0; x < points; ++x)
            _series.back()->append(QPointF(x, x % 10));
        return _series.back().get();
    }

    // Declared before plot and therefore destroyed after it, so the curves do not outlast the
    // points they read.
    std::vector<std::unique_ptr<SlidingCurveData>> _series;
    SlidingWidgetPlot plot;
};

TEST_F(SlidingPlotTest, AnInputAddedBetweenOthersKeepsTheLegendOrderedAndShowsHiddenCurves)
{
    plot.addInputCurve(0, "a", Qt::red, series(5));
    // Inputs 0 and 2 leave a place between them for input 1.
    plot.addInputCurve(2, "c", Qt::blue, series(5));
    QwtPlotCurve* hidden = plotCurvesOf(plot).last();
    // Calls the handler directly with what an unchecked legend label would report.
    plot.legendChecked(plot.itemToInfo(hidden), false);
    ASSERT_FALSE(hidden->isVisible());

    // The 3 returned equals the number of curves now on the plot, not the place of the new one.
    EXPECT_EQ(plot.addInputCurve(1, "b", Qt::green, series(5)), 3);
    EXPECT_EQ(plotTitlesOf(plot), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(hidden->isVisible());
    auto* legend = static_cast<QwtLegend*>(plot.legend());
    const QList<QWidget*> labels = legend->legendWidgets(plot.itemToInfo(hidden));
    ASSERT_EQ(labels.size(), 1);
    // The label has to agree with the curve: the insertion shows the hidden curve again, so its
    // label must be checked too.
    EXPECT_TRUE(static_cast<QwtLegendLabel*>(labels.first())->isChecked());
}

TEST_F(SlidingPlotTest, ShorterWindowKeepsTheNewestPoints)
{
    // 500 points fit the window of 1000, so nothing is lost before the window is shortened.
    plot.addInputCurve(0, "a", Qt::red, series(500));
    plot.addInputCurve(0, "b", Qt::red, series(500));
    plot.setSamplesNumber(200);
    for (const QwtPlotCurve* curve : plotCurvesOf(plot))
    {
        EXPECT_EQ(curve->dataSize(), 200u);
        // The last of the 200 is x = 499: the shortening takes points from the old end.
        EXPECT_EQ(curve->sample(199).x(), 499.0);
    }
}

// A dense noisy window drawn reduced per pixel column and drawn whole: the
// pictures agree but for antialiasing at the edges of strokes.
TEST(ReducedCurveTest, DrawsThePictureOfAllSamples)
{
    // The window equals the number of points, so none slides out.
    SlidingCurveData series(5000);
    QVector<QPointF> whole;
    unsigned noise = 1;
    for (int x = 0; x < 5000; ++x)
    {
        // Unsigned arithmetic wraps by definition and the start is fixed, so each run draws the
        // same noise.
        noise = noise * 1103515245u + 12345u;
        // The noise adds between 0 and 0.2475, so the curve stays within -1 and 1.25, inside the
        // axis set below.
        const QPointF point(x, std::sin(x / 400.0) + ((noise >> 16) % 100) / 400.0);
        series.append(point);
        whole.append(point);
    }
    // Builds a new plot for each picture with the same size and scales, so that only the curve
    // added can make a difference.
    auto draw = [](const QString& name, const std::function<void(SlidingWidgetPlot&)>& addCurve)
    {
        SlidingWidgetPlot plot;
        plot.setLegendVisible(false);
        addCurve(plot);
        // Fixed after the curve is added, so that no range the curve brings along remains in
        // force.
        plot.setAxisScale(QwtPlot::xBottom, -1, 5000);
        plot.setAxisScale(QwtPlot::yLeft, -1.5, 1.5);
        plot.resize(600, 400);
        plot.replot();
        QImage image(plot.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        plot.render(&image);
        Testing::saveScreenshot(&plot, name);
        return image;
    };
    const QImage reduced = draw("sliding-reduced", [&series](SlidingWidgetPlot& plot)
                                { plot.addCurve("noise", Qt::blue, &series); });
    const QImage reference = draw("sliding-all-samples",
                                  [&whole](SlidingWidgetPlot& plot)
                                  {
                                      // Qwt's own curve, without the positioning sample the series
                                      // starts with.
                                      auto* curve = new QwtPlotCurve("noise");
                                      // The width is the 2 allowed for in the comparison at the
                                      // end.
                                      curve->setPen(QColor(Qt::blue), 2.0);
                                      curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
                                      curve->setSamples(whole.mid(1));
                                      // An attached item is by default deleted with its plot,
                                      // which ends the life of this one.
                                      curve->attach(&plot);
                                  });
    ASSERT_EQ(reduced.size(), reference.size());
    // Per pixel column, the rows the curve's ink reaches.
    auto envelope = [](const QImage& image, int x)
    {
        int top = -1;
        int bottom = -1;
        for (int y = 0; y < image.height(); ++y)
        {
            const QColor pixel = image.pixelColor(x, y);
            // Counts solid blue only. White fails by its red of 255, and a pixel half covered by
            // the pen has red near 128 and fails too, which keeps most antialiased edges out.
            if (pixel.blue() > 160 && pixel.red() < 96 && pixel.green() < 96)
            {
                // The first hit sets the top and each hit moves the bottom; both stay -1 in a
                // column without ink.
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        return QPair<int, int>(top, bottom);
    };
    // Columns are kept in the series' own x, which the pixel columns do not
    // follow as the window slides: an extreme may land one column over, so
    // each picture's ink at a column lies within the other's ink of the
    // column and its two neighbours, give or take the pen's width of 2.
    auto widened = [&envelope](const QImage& image, int x)
    {
        // Start values that any real row replaces. Columns without ink are skipped, as their -1
        // would win the minimum.
        QPair<int, int> wide(INT_MAX, -1);
        for (int n = std::max(0, x - 1); n <= std::min(image.width() - 1, x + 1); ++n)
        {
            const QPair<int, int> one = envelope(image, n);
            if (one.first < 0)
                continue;
            wide.first = std::min(wide.first, one.first);
            wide.second = std::max(wide.second, one.second);
        }
        return wide;
    };
    int columns = 0;
    for (int x = 0; x < reduced.width(); ++x)
    {
        const QPair<int, int> a = envelope(reduced, x);
        const QPair<int, int> b = envelope(reference, x);
        // Ink must begin and end at the same columns in both pictures; this check has no tolerance
        // sideways.
        ASSERT_EQ(a.first < 0, b.first < 0) << "column " << x;
        if (b.first < 0)
            continue;
        ++columns;
        const QPair<int, int> wideA = widened(reduced, x);
        const QPair<int, int> wideB = widened(reference, x);
        // Compared both ways, since one direction alone would accept a picture whose ink reaches
        // too far or not far enough. If the reduced ink around x covers rows 100 to 200, the
        // reference at x must lie within 98 to 202.
        EXPECT_GE(b.first, wideA.first - 2) << "column " << x;
        EXPECT_LE(b.second, wideA.second + 2) << "column " << x;
        EXPECT_GE(a.first, wideB.first - 2) << "column " << x;
        EXPECT_LE(a.second, wideB.second + 2) << "column " << x;
    }
    // Columns without ink are skipped above, so two empty pictures would pass unnoticed; most of
    // the 600 columns must have been compared.
    EXPECT_GT(columns, 500);
}

} // namespace
} // namespace Bench
