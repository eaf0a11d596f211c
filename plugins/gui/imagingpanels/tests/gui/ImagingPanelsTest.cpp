// The imaging panel plug-in loaded as the application loads it: its manifest
// and panel types, image pins that link only to image pins, the image
// panel's conversions (read from its view's pixmap) and scale, and the
// drawing panel's strokes, points and outputs reaching blocks of a flow.
#include "Bench/Testing/PanelTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/FilterElement.h"
#include "Bench/ImagingDrawPanel.h"
#include "Bench/ImagingImagePanel.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PixmapGraphicDrawPanelView.h"
#include "Bench/PixmapGraphicPanelView.h"
#include "Bench/Project.h"
#include "Bench/QGraphicsPixmapDrawItem.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/ImageText.h"
#include "Bench/Testing/SceneImage.h"
#include "Bench/Testing/SceneViewer.h"

#include <Poco/Exception.h>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// The last two versions come from macros, so they follow the build; the plug-in's name and its own
// version are spelled out here.
const char* const Manifest = "manifest.version: 1.0\n"
                             "plugin.name: ImagingPanels\n"
                             "plugin.version: 0.4.1-dev1\n"
                             "bench.version: " QB_BENCH_VERSION "\n"
                             "weft.version: " QB_WEFT_VERSION "\n";

TEST(ImagingPanelsEntryPointsTest, TheManifestIsFixed)
{
    EXPECT_EQ(PanelTestProject::pluginManifest("ImagingPanels", "0.4.1-dev1"), Manifest);
}

class ImagingPanelsTest : public ::testing::Test
{
protected:
    ImagingPanelsTest() { plugin = project.loadPanels("ImagingPanels", "0.4.1-dev1"); }

    PanelElement* add(const QString& type, const QString& name)
    {
        PanelElement* panel = project.addPanel(type, name);
        // With the timer held, the panel works at the ticks a test asks for, which keeps the
        // counts of reads exact.
        PanelTestProject::holdTimer(panel);
        return panel;
    }

    // A member of the base fixture, so it outlives the members of the derived ones: their views
    // are deleted while the project still stands.
    PanelTestProject project{"ImagingPanelsTest"};
    PanelPluginElement* plugin = nullptr;
};

TEST_F(ImagingPanelsTest, TwoTypesWithTheirPinsAndImagePinsLinkOnlyToImagePins)
{
    Names types;
    for (const PanelFactoryElement* factory : plugin->getFactories())
        types.push_back(factory->getElementName().toStdString());
    // The order counts too: it is the one in which the plug-in's entry point lists the panels.
    EXPECT_EQ(types, (Names{"ImagingImage", "ImagingDraw"}));

    PanelElement* image = add("ImagingImage", "image");
    PanelElement* draw = add("ImagingDraw", "draw");
    // Stops the test on a wrong count, since first() must not be called on an empty list.
    ASSERT_EQ(image->getInputPins().size(), 1);
    EXPECT_EQ(image->getInputPins().first()->getElementName(), "image");
    EXPECT_TRUE(image->getOutputPins().isEmpty());
    Names outputs;
    for (const OutputPinElement* pin : draw->getOutputPins())
        outputs.push_back(pin->getElementName().toStdString());
    EXPECT_EQ(outputs, (Names{"point", "points"}));
    EXPECT_EQ(PanelTestProject::property(image, "autoResize"), "0");

    // The project keeps a refused link, inactive; the engine pins stay apart.
    FilterElement* matrixRecorder = project.addRecorder("matrix");
    // Both directions are tried: a matrix output into the image input, then an image output into a
    // matrix input.
    EXPECT_THROW(project.feed(project.addFeeder("matrices"), image, "image"), Poco::Exception);
    EXPECT_THROW(project.record(draw, "points", matrixRecorder), Poco::Exception);
    EXPECT_FALSE(image->getInternal()->getInputPin("image").isAttached());
    EXPECT_FALSE(matrixRecorder->getInternal()->getInputPin("in").isAttached());

    // A second panel, because the first one's pin still carries the refused link.
    PanelElement* other = add("ImagingImage", "other");
    FilterElement* imageRecorder = project.addImageRecorder("recorder");
    project.feed(project.addImageFeeder("images"), other, "image");
    project.record(draw, "point", imageRecorder);
    EXPECT_TRUE(other->getInternal()->getInputPin("image").isAttached());
    EXPECT_TRUE(imageRecorder->getInternal()->getInputPin("in").isAttached());
}

class ImagePanelTest : public ImagingPanelsTest
{
protected:
    ImagePanelTest()
    {
        element = add("ImagingImage", "image");
        feeder = project.addImageFeeder("feeder");
        project.feed(feeder, element, "image");
        // The caller owns the view that createGraphicView() returns. The static cast holds because
        // the image panel makes just this type of view.
        view.reset(static_cast<PixmapGraphicPanelView*>(panel().createGraphicView()));
        view->update(~0u);
    }

    ImagingImagePanel& panel() const
    {
        // A cast to a reference throws std::bad_cast for another panel type, so a wrong element
        // fails here and not at a later use.
        return dynamic_cast<ImagingImagePanel&>(*element->getInternalPanel());
    }

    // Sends the images, one pass each, then ticks once.
    void show(const std::vector<cv::Mat>& images)
    {
        for (const cv::Mat& image : images)
        {
            PanelTestProject::queue(feeder, Testing::imageText(image));
            project.runPass();
        }
        PanelTestProject::tick(element);
    }

    // Reads the top row, which is all there is in the images made by row().
    QColor pixel(int x) const { return view->pixmapItem()->pixmap().toImage().pixelColor(x, 0); }

    PanelElement* element = nullptr;
    FilterElement* feeder = nullptr;
    std::unique_ptr<PixmapGraphicPanelView> view;
};

// Makes an image one pixel high from interleaved channel values: CV_16UC3 with 1000, 20, 30 is a
// single pixel. The number of values must be a multiple of the channels, as the width is their
// quotient while the copy writes them all.
cv::Mat row(int type, std::initializer_list<double> values)
{
    const int channels = CV_MAT_CN(type);
    cv::Mat doubles(1, static_cast<int>(values.size()) / channels, CV_MAKETYPE(CV_64F, channels));
    std::copy(values.begin(), values.end(), doubles.ptr<double>(0));
    cv::Mat image;
    doubles.convertTo(image, CV_MAT_DEPTH(type));
    return image;
}

// Values are rounded and clamped to 0..255, not scaled: 300 shows as 255 and -5 as 0. Colour
// images also have their channels swapped, so the BGR pixel 1000, 20, 30 is first clamped to 255,
// 20, 30 and then shown as red 30, green 20, blue 255.
TEST_F(ImagePanelTest, ImagesAreShownAsEightBitRgb)
{
    struct Case
    {
        const char* name;
        cv::Mat image;
        // One colour for each pixel, so its size is also the expected width.
        std::vector<QColor> shown;
    };
    const Case cases[] = {
        {"8-bit gray", row(CV_8UC1, {0, 77, 255}), {{0, 0, 0}, {77, 77, 77}, {255, 255, 255}}},
        {"16-bit",
         row(CV_16UC1, {100, 300, 65535}),
         {{100, 100, 100}, {255, 255, 255}, {255, 255, 255}}},
        {"16-bit signed", row(CV_16SC1, {-5, 7}), {{0, 0, 0}, {7, 7, 7}}},
        {"32-bit signed", row(CV_32SC1, {-70000, 70000}), {{0, 0, 0}, {255, 255, 255}}},
        {"8-bit signed", row(CV_8SC1, {-1, 100}), {{0, 0, 0}, {100, 100, 100}}},
        // Rounded half to even.
        {"32-bit float", row(CV_32FC1, {0.5, 1.5, 2.5}), {{0, 0, 0}, {2, 2, 2}, {2, 2, 2}}},
        {"64-bit float",
         row(CV_64FC1, {12.7, -3, 1e9}),
         {{13, 13, 13}, {0, 0, 0}, {255, 255, 255}}},
        {"8-bit BGR", row(CV_8UC3, {10, 20, 30}), {{30, 20, 10}}},
        {"16-bit BGR", row(CV_16UC3, {1000, 20, 30}), {{30, 20, 255}}},
    };
    for (const Case& c : cases)
    {
        show({c.image});
        // A wrong width ends the test before the loop reads outside the image.
        ASSERT_EQ(view->pixmapItem()->pixmap().width(), static_cast<int>(c.shown.size())) << c.name;
        for (std::size_t x = 0; x < c.shown.size(); ++x)
            EXPECT_EQ(pixel(static_cast<int>(x)), c.shown[x]) << c.name << " pixel " << x;
    }
}

// convert() refuses two channels, four channels and an empty image, and processData() then returns
// before it touches the display image.
TEST_F(ImagePanelTest, ImagesOfOtherKindsLeaveThePreviousOneAndOneIsTakenPerTick)
{
    show({row(CV_8UC1, {9, 9})});
    for (const cv::Mat& ignored : {row(CV_8UC2, {1, 2}), row(CV_8UC4, {1, 2, 3, 4}), cv::Mat()})
    {
        show({ignored});
        // The second pixel also proves that the old width stayed, as none of the refused images is
        // wider than one pixel.
        EXPECT_EQ(pixel(1), QColor(9, 9, 9));
    }
    // With room for two, both images are waiting when the first tick comes; it takes the older one
    // and the next tick the other.
    panel().getInputPin("image").setBufferProperties(2, false);
    show({row(CV_8UC1, {1, 1}), row(CV_8UC1, {2, 2})});
    EXPECT_EQ(pixel(0), QColor(1, 1, 1));
    PanelTestProject::tick(element);
    EXPECT_EQ(pixel(0), QColor(2, 2, 2));
}

TEST_F(ImagePanelTest, ImagesFitThePanelUnlessShownAtTheirOwnSize)
{
    element->setSize(QSize(320, 320));
    show({cv::Mat(480, 640, CV_8UC1, cv::Scalar(50))});
    // The smaller ratio wins: 320/640 is 0.5 and 320/480 about 0.67, so the view becomes 320 by
    // 240.
    EXPECT_DOUBLE_EQ(view->pixmapItem()->scale(), 0.5);
    EXPECT_EQ(view->viewSize(), QSize(320, 240));
    // cv::Mat takes rows first, so this image is 160 wide and 640 high. The height now decides:
    // 320/640 gives 80 by 320.
    show({cv::Mat(640, 160, CV_8UC1, cv::Scalar(50))});
    EXPECT_EQ(view->viewSize(), QSize(80, 320));

    PanelTestProject::setProperty(element, "autoResize", "1");
    view->update(PanelBase::SizeChanged);
    // With autoResize set, resizeView() ignores the panel's 320 by 320 and the view takes the
    // pixmap's own size.
    EXPECT_DOUBLE_EQ(view->pixmapItem()->scale(), 1.0);
    EXPECT_EQ(view->viewSize(), QSize(160, 640));
}

class DrawPanelTest : public ImagingPanelsTest
{
protected:
    DrawPanelTest()
    {
        element = add("ImagingDraw", "draw");
        // The canvas's own size, so the scale is 1 and scene positions are canvas pixels.
        element->setSize(QSize(150, 150));
        points = project.addImageRecorder("points");
        point = project.addImageRecorder("point");
        project.record(element, "points", points);
        project.record(element, "point", point);
    }

    ImagingDrawPanel& panel() const
    {
        return dynamic_cast<ImagingDrawPanel&>(*element->getInternalPanel());
    }

    // A view of the panel on a scene of its own, shown ten times enlarged.
    struct Shown
    {
        explicit Shown(ImagingDrawPanel& panel)
            : view(static_cast<PixmapGraphicDrawPanelView*>(panel.createGraphicView()))
        {
            view->update(~0u);
            scene.addItem(view->getGraphicItem());
        }
        // A scene deletes the items it still holds; removeItem() hands this one back, and the view
        // deletes it.
        ~Shown() { scene.removeItem(view->getGraphicItem()); }

        // Declared before the view and the viewer, so it is destroyed after both.
        QGraphicsScene scene;
        std::unique_ptr<PixmapGraphicDrawPanelView> view;
        Testing::SceneViewer viewer{scene, 10};
    };

    // One tick, then one pass of the flow that holds the recorders.
    void tick()
    {
        PanelTestProject::tick(element);
        project.runPass();
    }

    PanelElement* element = nullptr;
    FilterElement* points = nullptr;
    FilterElement* point = nullptr;
};

// The recorded texts give rows, columns, type and then the values: "1 2 5 10 21" is one row of two
// columns of type 5, CV_32F, holding the point (10, 21).
TEST_F(DrawPanelTest, StrokesAddPointsThatEveryTickPublishes)
{
    Shown shown(panel());
    tick();
    EXPECT_EQ(PanelTestProject::readsBy(points), 1);
    // A tick before any stroke publishes as well: an empty matrix that has not yet been given a
    // type.
    EXPECT_EQ(PanelTestProject::receivedBy(points), "0 0 0");

    // Rounded to the nearest canvas pixel, (10, 21).
    shown.viewer.press({10.4, 20.6});
    tick();
    EXPECT_EQ(PanelTestProject::receivedBy(points), "1 2 5 10 21");
    EXPECT_EQ(PanelTestProject::receivedBy(point), "1 2 5 10 21");
    shown.viewer.moveTo({30, 21});
    shown.viewer.moveTo({50, 21});
    // The release draws on to x = 70 but adds no point, so the points end at (50, 21).
    shown.viewer.release({70, 21});
    tick();
    EXPECT_EQ(PanelTestProject::receivedBy(points), "3 2 5 10 21 30 21 50 21");
    EXPECT_EQ(PanelTestProject::receivedBy(point), "1 2 5 50 21");
    // One read for each of the three ticks so far; the two moves before the last tick shared one,
    // and "point" kept the later.
    EXPECT_EQ(PanelTestProject::readsBy(point), 3);

    // A blue stroke two pixels wide, up to the release.
    const Testing::SceneImage drawn(shown.scene, QRectF(0, 0, 150, 150));
    // Counts the blue pixels down one column through the stroke. The scan starts and ends well
    // away from row 21, so a wider line would give more than two.
    int blue = 0;
    for (int y = 15; y < 27; ++y)
        blue += Testing::sameColor(drawn.at(QPointF(40.5, y + 0.5)), Qt::blue, 40);
    EXPECT_EQ(blue, 2);
    // Between the last point at 50 and the release at 70, so this pixel is blue only if the
    // release drew its segment.
    EXPECT_TRUE(Testing::sameColor(drawn.at(QPointF(65.5, 21.5)), Qt::blue, 40));
    EXPECT_TRUE(Testing::sameColor(drawn.at(QPointF(100.5, 21.5)), Qt::white));

    // The press whitens the canvas at once, but the view's pixmap is a copy and shows it after the
    // tick.
    shown.viewer.press({60, 60}, Qt::RightButton);
    tick();
    // Released: no rows, no columns (the type stays).
    EXPECT_EQ(PanelTestProject::receivedBy(points), "0 0 5");
    EXPECT_EQ(PanelTestProject::receivedBy(point), "0 0 5");
    const Testing::SceneImage cleared(shown.scene, QRectF(0, 0, 150, 150));
    // If even the pixel farthest from white is white, nothing of the stroke is left.
    EXPECT_TRUE(
        Testing::sameColor(cleared.farthestFrom(Qt::white, QRectF(0, 0, 150, 150)), Qt::white));
}

TEST_F(DrawPanelTest, TwoViewsOfOnePanelDrawOnItsOneCanvas)
{
    Shown editor(panel());
    Shown viewer(panel());
    editor.viewer.drag({{10, 10}, {40, 10}});
    viewer.viewer.drag({{10, 100}, {40, 100}});
    tick();
    // Each drag adds its press and its one move, and the release adds nothing: two rows from each
    // view, in the order drawn.
    EXPECT_EQ(PanelTestProject::receivedBy(points), "4 2 5 10 10 40 10 10 100 40 100");
    for (Shown* shown : {&editor, &viewer})
    {
        // Each scene must show both strokes, the one made through the other view included, since a
        // tick updates all views from the shared canvas.
        const Testing::SceneImage drawn(shown->scene, QRectF(0, 0, 150, 150));
        EXPECT_TRUE(Testing::sameColor(drawn.at(QPointF(25.5, 10.5)), Qt::blue, 40));
        EXPECT_TRUE(Testing::sameColor(drawn.at(QPointF(25.5, 100.5)), Qt::blue, 40));
    }
}

} // namespace
} // namespace Bench
