// The value panels on a slide, fed by a real flow, drawn by the slide viewer
// into build/screenshots/basic-panels.png and cube-panels.png for a person to
// look at.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/Testing/BasicPanelsSupport.h"
#include "Bench/Testing/SceneImage.h"

#include <Eigen/Geometry>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// Puts panels on one slide and feeds them through a pass of the flow. Tests place the panels, set
// their properties, feed them, and only then draw the slide.
class BasicPanelsScreenshotTest : public ::testing::Test
{
protected:
    BasicPanelsScreenshotTest() { project.loadPanels("BasicPanels", "3.6.0-dev1"); }

    // Without a name the element is called after its type, so several panels of one type need
    // names of their own, as the three cubes do. The timer is held because feed ticks the panel
    // explicitly.
    PanelElement* place(const QString& type, const QRect& geometry, const QString& name = {})
    {
        PanelElement* panel = project.addPanel(type, name.isEmpty() ? type : name, project.slide());
        PanelTestProject::holdTimer(panel);
        panel->setSize(geometry.size());
        panel->setPosition(geometry.topLeft());
        return panel;
    }

    // The order matters: the feeder is wired to the pin, the matrix is queued, the pass carries it
    // to the pin, and the tick makes the panel read it. The matrix is text with rows, columns and
    // elements, so "1 1 0.5" is a single 0.5.
    void feed(PanelElement* panel, const std::string& matrix, const char* pin = "input#1")
    {
        // The pin is part of the name, since the tilted cube gets one feeder for each of its two
        // pins.
        FilterElement* feeder = project.addFeeder(panel->getElementName() + "Feeder" + pin);
        PanelTestProject::feedPin(feeder, panel->getInternalPanel()->getInputPin(pin));
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    PanelTestProject project{"BasicPanelsScreenshotTest"};
};

TEST_F(BasicPanelsScreenshotTest, FivePanelsOnASlide)
{
    // Deletes the folder and the picture in it when the test ends, so it has to outlive the
    // drawing of the slide.
    QTemporaryDir folder;
    QImage sky(160, 100, QImage::Format_RGB32);
    {
        // The painter has a block of its own, so that painting has ended before the image is
        // saved.
        QPainter painter(&sky);
        QLinearGradient gradient(0, 0, 0, 100);
        gradient.setColorAt(0, QColor(40, 90, 170));
        gradient.setColorAt(1, QColor(200, 225, 250));
        painter.fillRect(sky.rect(), gradient);
        painter.setBrush(QColor(250, 200, 40));
        painter.setPen(Qt::NoPen);
        // The last check of this test looks for this centre and for the red of 250.
        painter.drawEllipse(QPoint(115, 35), 18, 18);
        painter.setBrush(QColor(60, 130, 60));
        painter.drawRect(0, 75, 160, 25);
    }
    const QString skyPath = folder.filePath("sky.png");
    ASSERT_TRUE(sky.save(skyPath));

    PanelElement* color = place("Color", {20, 20, 120, 80});
    // 200 x 125 has the proportions of the 160 x 100 picture, which is therefore enlarged 1.25
    // times and fills the panel.
    PanelElement* image = place("Image", {160, 20, 200, 125});
    PanelElement* sound = place("Sound", {380, 20, 60, 50});
    PanelElement* text = place("Text", {20, 160, 200, 30});
    PanelElement* label = place("Label", {240, 160, 200, 30});

    // 0.5 lies in the Color panel's default range from 0 to 0.9, whose colour is #ff0000.
    feed(color, "1 1 0.5");
    PanelTestProject::setProperty(image, "RangedImages", "{" + skyPath.toStdString() + ";0;10}");
    feed(image, "1 1 3");
    // This panel gets a range but no input, so the test plays no sound.
    PanelTestProject::setProperty(sound, "RangedSounds", "{alarm.wav;5;10}");
    PanelTestProject::setProperty(text, "RangedTexts",
                                  "{<b>Warm</b> 21 \u00b0C;15;25}, {Cold;-20;15}");
    // 21 lies between 15 and 25 and selects the text with markup.
    feed(text, "1 1 21");
    // The label's pin takes strings, so feed, which sends matrices, cannot serve it.
    Testing::TextSource source;
    source.out.addTarget(label->getInternalPanel()->getInputPin("inString"));
    source.send("Status: <a href=\"https://example.org/\">running</a>");
    PanelTestProject::tick(label);

    SlideViewerScene viewer;
    viewer.showSlide(project.slide());
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    // The picture starts at the slide's origin, so the checks below can use the coordinates given
    // to place.
    const QImage shot = Testing::slidePicture(viewer, QRectF(0, 0, 460, 210));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/basic-panels.png"));
    // The colour panel shows red, the image its sun.
    EXPECT_EQ(shot.pixel(80, 60), qRgb(255, 0, 0));
    // Maps the sun's centre to the slide with integer division: 160 + 143 = 303 and 20 + 43 = 63.
    // Red alone is enough, since it stays at 200 or less in the sky and is 60 in the ground.
    EXPECT_EQ(QColor(shot.pixel(160 + 115 * 200 / 160, 20 + 35 * 125 / 100)).red(), 250);
}

// The initial pose, a tilted cube over the floor grid with its shadow, and
// a wireframe.
TEST_F(BasicPanelsScreenshotTest, CubesOnASlide)
{
    // Gets no input and so shows the initial pose.
    place("Cube", {20, 20, 160, 160}, "Plain");
    PanelElement* tilted = place("Cube", {200, 20, 160, 160}, "Tilted");
    PanelElement* wire = place("Cube", {380, 20, 160, 160}, "Wire");
    const double degree = 3.141592653589793 / 180;
    // The rightmost factor acts first: 15 degrees about X, then -25 about Y, then 35 about Z.
    const Eigen::Matrix3d turn = (Eigen::AngleAxisd(35 * degree, Eigen::Vector3d::UnitZ()) *
                                  Eigen::AngleAxisd(-25 * degree, Eigen::Vector3d::UnitY()) *
                                  Eigen::AngleAxisd(15 * degree, Eigen::Vector3d::UnitX()))
                                     .toRotationMatrix();
    std::ostringstream rotation;
    // 17 significant digits bring a double back from text unchanged.
    rotation.precision(17);
    rotation << "3 3";
    // Writes the matrix row by row: i = 5 is turn(1, 2).
    for (int i = 0; i < 9; ++i)
        rotation << ' ' << turn(i / 3, i % 3);
    // Comes before FloorLevel, which the panel makes writable only while the grid shows.
    PanelTestProject::setProperty(tilted, "ShowGrid", "1");
    PanelTestProject::setProperty(tilted, "FloorLevel", "-4");
    feed(tilted, rotation.str(), "Rotate");
    // Sent as a 1 x 3 row, which the panel turns into its 3 x 1 column.
    feed(tilted, "1 3 0 0 -1", "Translate");
    PanelTestProject::setProperty(wire, "Wireframe", "1");
    feed(wire, rotation.str(), "Rotate");

    SlideViewerScene viewer;
    viewer.showSlide(project.slide());
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    const QImage shot = Testing::slidePicture(viewer, QRectF(0, 0, 560, 200));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/cube-panels.png"));
    // Face 3 in the middle of the first cube; the wireframe fills nothing.
    EXPECT_EQ(shot.pixel(100, 100), QColor("#1f80ff").rgb());
    // Searches the whole square of the third cube, x from 380 to 539 and y from 20 to 179. The
    // assertion ends the test at the first filled pixel, so a failure prints one message and not
    // thousands.
    for (const char* face : {"#6cc3eb", "#ff9945", "#ffe345", "#1f80ff", "#61cd6e", "#eb5757"})
        for (int y = 20; y < 180; ++y)
            for (int x = 380; x < 540; ++x)
                ASSERT_FALSE(Testing::sameColor(shot.pixel(x, y), QColor(face), 10))
                    << face << " at " << x << "," << y;
}

} // namespace
} // namespace Bench
