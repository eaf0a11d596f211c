// Both imaging panels on a slide in the slide viewer: an image sent by a real
// flow, and a drawing made with mouse events, saved as
// build/screenshots/imaging-panels.png for a person to look at.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/FilterElement.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/Testing/ImageText.h"
#include "Bench/Testing/SceneImage.h"
#include "Bench/Testing/SceneViewer.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

TEST(ImagingScreenshotTest, AnImageAndADrawing)
{
    PanelTestProject project("ImagingScreenshotTest");
    project.loadPanels("ImagingPanels", "0.4.1-dev1");
    SlideViewerScene scene;
    PanelElement* image = project.addPanel("ImagingImage", "image", project.slide());
    PanelElement* draw = project.addPanel("ImagingDraw", "draw", project.slide());
    for (PanelElement* panel : {image, draw})
        PanelTestProject::holdTimer(panel);
    image->setSize(QSize(320, 240));
    draw->setSize(QSize(240, 240));
    draw->setPosition(QPoint(340, 0));
    scene.showSlide(project.slide());

    // A colour wheel in blue, green, red order, as the imaging blocks send it.
    cv::Mat wheel(120, 160, CV_8UC3);
    for (int y = 0; y < wheel.rows; ++y)
        for (int x = 0; x < wheel.cols; ++x)
        {
            const double angle = std::atan2(y - 60.0, x - 80.0);
            const double radius = std::hypot(y - 60.0, x - 80.0) / 60.0;
            auto& pixel = wheel.at<cv::Vec3b>(y, x);
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uchar>(
                    std::min(255.0, 255 * radius * (0.5 + 0.5 * std::cos(angle + c * 2.094))));
        }
    FilterElement* feeder = project.addImageFeeder("camera");
    PanelTestProject::feedPin(feeder, image->getInternalPanel()->getInputPin("image"));
    PanelTestProject::queue(feeder, Testing::imageText(wheel));
    project.runPass();
    PanelTestProject::tick(image);

    Testing::SceneViewer viewer(scene);
    viewer.drag({{380, 40}, {420, 120}, {470, 60}, {520, 180}, {560, 200}});
    viewer.drag({{380, 200}, {450, 210}});
    PanelTestProject::tick(draw);

    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    const Testing::SceneImage picture(scene, QRectF(0, 0, 600, 260));
    EXPECT_TRUE(picture.save(QString(SCREENSHOT_FOLDER) + "/imaging-panels.png"));
    EXPECT_TRUE(picture.contains(Qt::blue, QRectF(340, 0, 240, 240), 40));
    // The wheel's red third, shown as red (the image came blue first).
    EXPECT_TRUE(picture.contains(QColor(255, 0, 0), QRectF(0, 0, 320, 240), 60));
}

} // namespace
} // namespace Bench
