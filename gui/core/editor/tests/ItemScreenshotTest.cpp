// Pictures of the editor items for a person to look at (not compared): each
// item is rendered on its own, antialiased and at twice its size, into PNG
// files in the build folder's "screenshots" folder.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ExportPinElements.h"
#include "Bench/ExportPinGraphicItem.h"
#include "Bench/FilterGraphicItem.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupGraphicItem.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelGraphicItem.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PanelSlideBuilderGraphicItem.h"
#include "Bench/Project.h"
#include "Bench/ResizerGraphicItem.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/RecordingScene.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PinTestProject;
using Testing::RecordingScene;

// The item with its children (pins, handles, labels) and a margin.
QImage picture(QGraphicsScene& scene, QGraphicsItem* item, const QColor& background)
{
    // The children's rectangle is in the item's coordinates, so it can be joined with the item's
    // own before both are mapped to the scene. Without it, pins and handles that stick out would
    // be cut off.
    const QRectF area = item->mapRectToScene(item->boundingRect() | item->childrenBoundingRect())
                            .adjusted(-10, -10, 10, 10);
    // Twice the area's size: an item of 100 by 50 becomes 120 by 70 with its margin and gives an
    // image of 240 by 140 pixels.
    QImage image((area.size() * 2).toSize(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    // Renders whatever the scene has inside the area, neighbours included, and scales it up to the
    // image. Hence the items must stand well apart.
    scene.render(&painter, QRectF(image.rect()), area);
    return image;
}

TEST(ItemScreenshotTest, SavesPicturesOfTheItems)
{
    PinTestProject engine("ItemScreenshotTest");
    PanelPluginElement* panels =
        Testing::loadFixturePanels(engine.project(), FIXTURE_PANELS_FOLDER);
    // Declared before the scene that is given it, so it is destroyed after the scene.
    EventLog log;
    RecordingScene scene(log);
    const QColor canvas(245, 245, 245);
    const QColor slideBackground(40, 60, 90);

    FilterManagerElement* flow = engine.flow();
    FilterElement* plain = engine.add(flow, "Accelerometer", "FilterPinList");
    plain->setProperty("Inputs", "x,y,z");
    FilterElement* icon = engine.add(flow, "Icon", "FilterIcon");
    FilterElement* disabled = engine.add(flow, "Disabled", "FilterHostAndEmbedded", false);
    FilterElement* selected = engine.add(flow, "Selected", "FilterIntPins");
    FilterGroupElement* group = flow->createGroup("Group");
    engine.add(group, "inner", "FilterPinList");
    group->createInputPin("in");
    group->createOutputPin("out1");
    group->createOutputPin("out2");
    ExportInputPinElement* exportIn = group->createInputPin("entry");
    PanelElement* flowPanel = engine.project()->createPanel("Gauge", panels->getFactory("Label"));
    flowPanel->enable();
    flowPanel->setSize(QSize(140, 60));
    SlideElement* slide = engine.project()->createSlide("Intro");
    PanelElement* slidePanel = slide->createPanel("Press me", panels->getFactory("Button"));
    slidePanel->enable();
    slidePanel->setSize(QSize(120, 50));

    // The order of the entries matters: the code below picks entries 3, 6 and 7 by index to set
    // their state. A new entry belongs at the end, or those indices must move with it.
    struct Shot
    {
        const char* file;
        QGraphicsItem* item;
        QColor background;
    } shots[] = {
        {"block.png", new FilterGraphicItem(plain), canvas},
        {"block-icon.png", new FilterGraphicItem(icon), canvas},
        {"block-disabled.png", new FilterGraphicItem(disabled), canvas},
        {"block-selected.png", new FilterGraphicItem(selected), canvas},
        {"group.png", new FilterGroupGraphicItem(group), canvas},
        {"export-pin.png", new ExportPinGraphicItem(exportIn), canvas},
        {"panel-flow.png", new PanelGraphicItem(flowPanel), canvas},
        {"panel-slide.png", new PanelSlideBuilderGraphicItem(slidePanel), slideBackground},
    };
    // One below the other, far enough apart that each picture shows one item.
    double y = 0;
    for (const Shot& shot : shots)
    {
        // The scene takes ownership of the item, so nothing here deletes it.
        scene.addItem(shot.item);
        shot.item->setPos(0, y);
        y += 400;
    }
    // Entry 3 is the block for "block-selected.png"; its state is set after it has joined the
    // scene and before any picture is taken.
    shots[3].item->setSelected(true);
    // Handles and label as while hovered.
    for (QGraphicsItem* child : shots[6].item->childItems())
        if (dynamic_cast<ResizerGraphicItem*>(child))
            child->show();
    // Entry 7 is the panel on the slide, pictured as selected.
    shots[7].item->setSelected(true);

    const QString folder = QString(SCREENSHOT_FOLDER);
    // Also succeeds when the folder exists. Without the folder every save below would fail, so the
    // test stops here.
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const Shot& shot : shots)
    {
        // Pictures are taken in a second loop, once all items have their place and state.
        const QImage image = picture(scene, shot.item, shot.background);
        EXPECT_FALSE(image.isNull()) << shot.file;
        // The file suffix selects the PNG format, and a picture from an earlier run is
        // overwritten.
        EXPECT_TRUE(image.save(folder + "/" + shot.file)) << shot.file;
    }
}

} // namespace
} // namespace Bench
