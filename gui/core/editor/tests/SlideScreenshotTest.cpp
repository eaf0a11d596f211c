// Pictures of the slide editor (with a selected panel) and of the slide
// viewer for a person to look at (not compared), into PNG files in the build
// folder's "screenshots" folder.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/GraphicItemBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/SlideBuilderScene.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/Testing/FixturePanelsPlugin.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Paints the whole scene rectangle at one pixel per unit, so the editor's picture includes the
// margin around the slide: with 100 on each side, a slide of 640 by 480 gives 840 by 680.
QImage slidePicture(QGraphicsScene& scene)
{
    QImage image(scene.sceneRect().size().toSize(), QImage::Format_ARGB32);
    // A new QImage has undefined content, so it is filled before painting; what the scene leaves
    // unpainted stays white.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene.render(&painter, QRectF(image.rect()), scene.sceneRect());
    return image;
}

TEST(SlideScreenshotTest, SavesPicturesOfTheSlideScenes)
{
    Testing::PinTestProject engine("SlideScreenshotTest");
    PanelPluginElement* plugin =
        Testing::loadFixturePanels(engine.project(), FIXTURE_PANELS_FOLDER);
    SlideElement* slide = engine.project()->createSlide("Intro");
    slide->setProperty("width", "640");
    slide->setProperty("height", "480");
    slide->setProperty("StyleSheet", "Bench--SlideView { background-color: rgb(40, 60, 90); }");
    const QList<QPair<QString, QPoint>> panels = {
        {"Label", {40, 40}}, {"Box", {220, 80}}, {"Button", {60, 260}}};
    // Ends up as the last panel of the list, the button, which is then selected in the editor so
    // that its selection marks are in the picture.
    PanelElement* selected = nullptr;
    for (const auto& entry : panels)
    {
        PanelElement* panel = slide->createPanel(entry.first, plugin->getFactory(entry.first));
        panel->enable();
        panel->setSize(QSize(140, 80));
        panel->setPosition(entry.second);
        selected = panel;
    }

    SlideBuilderScene editor;
    editor.showSlide(slide);
    editor.itemFromElement(selected)->setSelected(true);
    SlideViewerScene viewer;
    viewer.showSlide(slide);

    // Saving an image does not create folders. mkpath() also succeeds if the folder is already
    // there.
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    // The test fails if a picture cannot be written, whatever the picture shows.
    EXPECT_TRUE(slidePicture(editor).save(QString(SCREENSHOT_FOLDER) + "/slide-editor.png"));
    EXPECT_TRUE(slidePicture(viewer).save(QString(SCREENSHOT_FOLDER) + "/slide-viewer.png"));
}

} // namespace
} // namespace Bench
