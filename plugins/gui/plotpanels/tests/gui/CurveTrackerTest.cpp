// The curve tracker on a bare plot: the value of every curve under the
// mouse's x, interpolated, in the curve's colour.
#include "Plot/CurveTracker.h"

#include <qwt_plot.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_histogram.h>
#include <qwt_text.h>

#include <gtest/gtest.h>

#include <QPen>

#include <memory>
#include <vector>

namespace
{

// Makes trackerTextF callable from the tests, so the fixture can ask for the text at any plot
// position directly, with no mouse events and no shown window. Each test attaches curves to the
// fixture's plot, then compares the returned text or its style.
class OpenTracker : public CurveTracker
{
public:
    using CurveTracker::CurveTracker;
    using CurveTracker::trackerTextF;
};

class CurveTrackerTest : public ::testing::Test
{
protected:
    // The plot owns an attached item and deletes it with itself, so callers must not free the
    // returned pointer.
    QwtPlotCurve* curve(const QVector<QPointF>& samples, const QColor& color)
    {
        auto* item = new QwtPlotCurve;
        item->setSamples(samples);
        item->setPen(QPen(color));
        item->attach(&plot);
        return item;
    }

    std::string textAt(double x) const
    {
        return tracker.trackerTextF(QPointF(x, 0)).text().toStdString();
    }

    // The order matters: the tracker is built on this plot's canvas, so the plot must be
    // constructed first.
    QwtPlot plot;
    OpenTracker tracker{plot.canvas()};
};

TEST_F(CurveTrackerTest, ShowsEveryCurveThatSpansTheXInItsColour)
{
    curve({{0, 0}, {10, 10}}, Qt::red);
    curve({{2, 1}, {4, 3}, {8, -1}}, QColor("#123456"));
    // One sample, or a flat line: no segment to read.
    curve({{5, 5}}, Qt::green);
    curve({{0, 2}, {10, 2}}, Qt::blue);
    // The bar covers x from 0 to 10, yet no expected text holds its value 3: items that are not
    // curves are left out.
    auto* histogram = new QwtPlotHistogram;
    histogram->setSamples(QVector<QwtIntervalSample>{QwtIntervalSample(3, 0, 10)});
    histogram->attach(&plot);

    // Worked example: at x = 5 the second curve is between (4,3) and (8,-1), so it reads 3 + (5 -
    // 4) * (-4 / 4) = 2. At x = 1 or 10 that curve has no samples around x and gives no line.
    const struct
    {
        double x;
        std::string text;
    } cases[] = {
        {5, "<font color=#ff0000>5</font><br><font color=#123456>2</font>"},
        {2.5, "<font color=#ff0000>2.5</font><br><font color=#123456>1.5</font>"},
        // The last sample's x reads the last segment.
        {8, "<font color=#ff0000>8</font><br><font color=#123456>-1</font>"},
        {10, "<font color=#ff0000>10</font>"},
        {1, "<font color=#ff0000>1</font>"},
        {-1, ""},
        {1.0 / 3, "<font color=#ff0000>0.333333</font>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textAt(c.x), c.text) << c.x;
}

TEST_F(CurveTrackerTest, AHiddenCurveStillCounts)
{
    // Hidden only after it was attached; the item stays in the plot's list, and its value is still
    // expected.
    curve({{0, 0}, {10, 10}}, Qt::red)->setVisible(false);
    EXPECT_EQ(textAt(5), "<font color=#ff0000>5</font>");
}

TEST_F(CurveTrackerTest, TheTextIsBlackOnTranslucentGrey)
{
    curve({{0, 0}, {10, 10}}, Qt::red);
    const QwtText text = tracker.trackerTextF(QPointF(5, 0));
    EXPECT_EQ(text.color(), QColor(Qt::black));
    EXPECT_EQ(text.borderPen().color(), QColor("#C0C0C0"));
    EXPECT_EQ(text.borderPen().width(), 2);
    EXPECT_EQ(text.backgroundBrush().color(), QColor(0xC0, 0xC0, 0xC0, 200));
    EXPECT_EQ(tracker.trackerMode(), QwtPicker::ActiveOnly);
    EXPECT_EQ(tracker.rubberBand(), QwtPicker::VLineRubberBand);
}

} // namespace
