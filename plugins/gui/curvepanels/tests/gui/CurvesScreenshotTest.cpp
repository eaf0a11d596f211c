// Three Curves panels on a slide, fed with live data by a real flow and drawn
// by the slide viewer into build/screenshots/curve-panels.png for a person
// to look at: element curves ("Multi"), snapshot curves, and the legend.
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

class CurvesScreenshotTest : public ::testing::Test
{
protected:
    CurvesScreenshotTest() { project.loadPanels("CurvePanels", "3.6.0-dev1"); }

    PanelElement* place(const QString& name, const QPoint& position)
    {
        // The panel goes on the project's slide, the one the viewer shows later.
        PanelElement* panel = project.addPanel("Curves", name, project.slide());
        PanelTestProject::holdTimer(panel);
        panel->setSize(QSize(400, 260));
        panel->setPosition(position);
        return panel;
    }

    // count samples, each a matrix "rows cols ..." of value(i, e), one per tick.
    void feed(PanelElement* panel, const QString& input, int count, int rows, int cols,
              const std::function<double(int, int)>& value)
    {
        // The name joins panel and input, as in "multiinput#1", so no two feeders of this test
        // share one.
        FilterElement* feeder = project.addFeeder(panel->getElementName() + input);
        PanelTestProject::feedPin(feeder,
                                  panel->getInternalPanel()->getInputPin(input.toStdString()));
        // Each matrix gets its own pass and tick before the next is queued, so every sample is
        // recorded by exactly one tick.
        for (int i = 0; i < count; ++i)
        {
            std::string text = std::to_string(rows) + " " + std::to_string(cols);
            for (int e = 0; e < rows * cols; ++e)
                text += " " + std::to_string(value(i, e));
            PanelTestProject::queue(feeder, text);
            project.runPass();
            PanelTestProject::tick(panel);
        }
    }

    PanelTestProject project{"CurvesScreenshotTest"};
};

TEST_F(CurvesScreenshotTest, MultiSnapshotAndLegend)
{
    // A local object, so it is destroyed before the fixture's project, which owns the slide it
    // shows.
    SlideViewerScene viewer;
    PanelElement* multi = place("multi", {0, 0});
    PanelElement* snapshot = place("snapshot", {420, 0});
    PanelElement* legend = place("legend", {0, 280});
    viewer.showSlide(project.slide());

    // 260 samples go into a window of 200, so the curves have scrolled: samples 60 to 259 remain.
    PanelTestProject::setProperty(multi, "SampleNumber", "200");
    // A column of three gives three sines, each slower and taller than the one before: i / 10 with
    // height 1, i / 18 with 1.5 and i / 26 with 2.
    feed(multi, "input#1", 260, 3, 1,
         [](int i, int e) { return std::sin(i / (10.0 + 8 * e)) * (1.0 + 0.5 * e); });

    PanelTestProject::setProperty(snapshot, "Multi", "0");
    PanelTestProject::setProperty(snapshot, "PinNumber", "2");
    // Autoscale goes off before Max and Min are set, as they are read-only while it is on. The
    // curves, one falling from 1.8 and one within 0.4 of zero, fit between -0.5 and 2.
    PanelTestProject::setProperty(snapshot, "Autoscale", "0");
    PanelTestProject::setProperty(snapshot, "Max", "2");
    PanelTestProject::setProperty(snapshot, "Min", "-0.5");
    // Without Multi a single matrix is a whole curve, so one sample of 40 elements is enough.
    feed(snapshot, "input#1", 1, 1, 40, [](int, int e) { return std::exp(-e / 12.0) * 1.8; });
    feed(snapshot, "input#2", 1, 1, 40, [](int, int e) { return std::cos(e / 4.0) * 0.4; });

    PanelTestProject::setProperty(legend, "ShowLegend", "1");
    PanelTestProject::setProperty(legend, "PinNumber", "2");
    PanelTestProject::setProperty(legend, "SampleNumber", "150");
    // The 2 by 2 matrices give four curves and the other input adds a fifth, so the legend has
    // five rows. The second signal is a sawtooth that climbs from -1 to 0.96 every 50 samples.
    feed(legend, "input#1", 90, 2, 2, [](int i, int e) { return std::sin(i / 9.0 + e) * (e + 1); });
    feed(legend, "input#2", 150, 1, 1, [](int i, int) { return (i % 50) / 25.0 - 1; });

    // mkpath creates missing parents and also succeeds when the folder already exists.
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    // Just covers the three panels: 420 + 400 = 820 wide and 280 + 260 = 540 high. The image has
    // the same size, so nothing is scaled.
    const QRectF area(0, 0, 820, 540);
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    // A new QImage holds uninitialized pixels, so it must be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    viewer.render(&painter, QRectF(image.rect()), area);
    // Drawing has to be finished before the image is saved and its pixels are read.
    painter.end();
    EXPECT_TRUE(image.save(QString(SCREENSHOT_FOLDER) + "/curve-panels.png"));
    // Something besides white and black was drawn: the curves' colours.
    bool coloured = false;
    // Looks at every second pixel both ways and stops at the first match. White, black and grey
    // have saturation 0, so axes, grid and text in those shades cannot pass.
    for (int y = 0; y < image.height() && !coloured; y += 2)
        for (int x = 0; x < image.width() && !coloured; x += 2)
        {
            const QColor c = image.pixelColor(x, y);
            coloured = c.hsvSaturation() > 200 && c.value() > 150;
        }
    EXPECT_TRUE(coloured);
}

} // namespace
} // namespace Bench
