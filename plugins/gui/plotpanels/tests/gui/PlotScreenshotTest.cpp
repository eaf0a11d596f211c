// The six plot panels on a slide, fed with live data by a real flow, drawn
// by the slide viewer into build/screenshots/ for a person to look at.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// count matrices "1 n ..." with element e of sample i given by value(i, e).
std::string samples(int count, int elements, const std::function<double(int, int)>& value)
{
    // For two samples of two elements with value i + e the text is "1 2 0.000000 1.000000;1 2
    // 1.000000 2.000000". The separator stands between matrices only, and a count of 0 gives an
    // empty text.
    std::string text;
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ";";
        text += "1 " + std::to_string(elements);
        for (int e = 0; e < elements; ++e)
            text += " " + std::to_string(value(i, e));
    }
    return text;
}

// Draws the area at one pixel per scene unit, since the image takes its size from the area.
QImage picture(QGraphicsScene& scene, const QRectF& area)
{
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory, so what the scene leaves unpainted would show as
    // noise.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), area);
    return image;
}

// A panel is placed, set up, fed and then ticked, in that order: an input must exist before it can
// be fed, and the fed values reach the plot with the tick.
class PlotScreenshotTest : public ::testing::Test
{
protected:
    PlotScreenshotTest() { project.loadPanels("PlotPanels", "1.2.1-dev1"); }

    PanelElement* place(const QString& type, const QPoint& position)
    {
        PanelElement* panel = project.addPanel(type, type, project.slide());
        PanelTestProject::holdTimer(panel);
        // With the steps of 420 and 280 between positions, this size leaves 20 units between
        // neighbours.
        panel->setSize(QSize(400, 260));
        panel->setPosition(position);
        return panel;
    }

    // Queues the matrices on a new feeder of the input and runs their passes.
    void feed(PanelElement* panel, const QString& input, const std::string& matrices, int count)
    {
        // Panel and input name together keep apart the feeders of a panel with two inputs.
        FilterElement* feeder = project.addFeeder(panel->getElementName() + input);
        // Slide panels take no project links: an engine link straight in.
        PanelTestProject::feedPin(feeder,
                                  panel->getInternalPanel()->getInputPin(input.toStdString()));
        PanelTestProject::queue(feeder, matrices);
        // One pass per matrix, so count has to equal the number of matrices in the text.
        project.runPasses(count);
    }

    PanelTestProject project{"PlotScreenshotTest"};
};

TEST_F(PlotScreenshotTest, SixPanelsWithLiveData)
{
    const double pi = 3.14159265358979;
    PanelElement* scope = place("Oscilloscope", {0, 0});
    PanelElement* plot1d = place("Plot1D", {420, 0});
    PanelElement* plot2d = place("Plot2D", {840, 0});
    PanelElement* sliding = place("Sliding", {0, 280});
    PanelElement* bars = place("BarChart", {420, 280});
    PanelElement* histogram = place("Histogram", {840, 280});

    PanelTestProject::setProperty(scope, "samplesNumber", "500");
    PanelTestProject::setProperty(scope, "YAxisMin", "-1.5");
    PanelTestProject::setProperty(scope, "YAxisMax", "1.5");
    PanelTestProject::setProperty(scope, "showThresholds", "1");
    PanelTestProject::setProperty(scope, "thresholdMin", "-0.5");
    PanelTestProject::setProperty(scope, "thresholdMax", "0.5");
    // 700 samples on pages of 500 turn the page once, so the picture shows a sweep under way on
    // the page from 500 to 1000. The two elements have periods of 200 and 90 samples.
    feed(scope, "input#1",
         samples(700, 2, [pi](int i, int e) { return std::sin(2 * pi * i / (e ? 90.0 : 200.0)); }),
         700);
    PanelTestProject::tick(scope);

    // Set before feeding, because input#2 does not exist until then.
    PanelTestProject::setProperty(sliding, "pinNumber", "2");
    PanelTestProject::setProperty(sliding, "samplesNumber", "300");
    feed(sliding, "input#1",
         samples(450, 1, [](int i, int) { return std::sin(i / 25.0) * std::exp(-i / 400.0); }),
         450);
    feed(sliding, "input#2", samples(450, 1, [](int i, int) { return std::cos(i / 40.0) * 0.5; }),
         450);
    PanelTestProject::tick(sliding);

    PanelTestProject::setProperty(plot1d, "pinNumber", "2");
    // A single matrix of 40 elements, hence one pass, where the scrolling panels above needed one
    // matrix per sample.
    feed(plot1d, "input#1", samples(1, 40, [](int, int e) { return std::sin(e / 5.0) * 1.5; }), 1);
    feed(plot1d, "input#2", samples(1, 40, [](int, int e) { return (e - 20) / 15.0; }), 1);
    PanelTestProject::tick(plot1d);

    // Two rows: x then y, a spiral.
    std::string spiral = "2 60";
    // Matrix text runs row by row, so all 60 x values come before the first y. The radius k / 30
    // ends at 59 / 30, just under 2.
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < 60; ++k)
            spiral +=
                " " + std::to_string(k / 30.0 * (row ? std::sin(k / 5.0) : std::cos(k / 5.0)));
    feed(plot2d, "input#1", spiral, 1);
    PanelTestProject::tick(plot2d);

    PanelTestProject::setProperty(bars, "pinNumber", "2");
    feed(bars, "input#1", "2 5 0 1 2 3 4 1.5 0.5 1.8 1.1 0.7", 1);
    // The first row is that of input#1 moved by 0.4, so the two inputs share no value there.
    feed(bars, "input#2", "2 5 0.4 1.4 2.4 3.4 4.4 1.0 1.6 0.4 1.3 1.9", 1);
    PanelTestProject::tick(bars);

    // Nine numbers against the eight of input#1, as nine bounds enclose eight intervals.
    feed(histogram, "intervals", "1 9 0 1 2 3 4 5 6 7 8", 1);
    feed(histogram, "input#1", "1 8 1 3 6 9 8 5 2 1", 1);
    PanelTestProject::tick(histogram);

    // Made after the last tick, when the plots hold their data.
    SlideViewerScene viewer;
    viewer.showSlide(project.slide());
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    // The far corner of the last panel: 840 + 400 by 280 + 260.
    const QImage image = picture(viewer, QRectF(0, 0, 1240, 540));
    // Only the saving is checked; whether the picture is right is left to the person looking at
    // it.
    EXPECT_TRUE(image.save(QString(SCREENSHOT_FOLDER) + "/plot-panels.png"));
}

} // namespace
} // namespace Bench
