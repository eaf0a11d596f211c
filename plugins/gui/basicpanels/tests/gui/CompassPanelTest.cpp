// The Compass panel fed by a real flow: the stored heading and its wrap, the
// unit switch, headings that are no number, and the needle the view turns
// and draws over the dial.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/CompassGraphicPanelView.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/SceneImage.h"

#include <Poco/Exception.h>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

const double Pi = 3.141592653589793;

// Each test starts with a fresh project: one Compass panel whose timer is held, one feeder linked
// to "input#1", and a view the fixture makes itself. The members are destroyed in reverse order,
// so the view goes before the project that holds its panel.
class CompassPanelTest : public ::testing::Test
{
protected:
    CompassPanelTest()
    {
        project.loadPanels("BasicPanels", "3.6.0-dev1");
        panel = project.addPanel("Compass", "compass");
        PanelTestProject::holdTimer(panel);
        feeder = project.addFeeder("Feeder");
        project.feed(feeder, panel, "input#1");
        view.reset(
            dynamic_cast<CompassGraphicPanelView*>(panel->getInternalPanel()->createGraphicView()));
        view->update(PanelBase::AllChanged);
    }

    // A heading travels in three steps: it is queued at the feeder, the pass carries it to the
    // panel's input, and the tick makes the panel take it. Without the tick it would stay waiting
    // there.
    void send(const std::string& matrix)
    {
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(panel);
    }

    // Angle is not saved, so the project does not write it as text.
    void type(const char* name, const std::string& text)
    {
        panel->getInternalPanel()->properties().get(name).deSerialize(text);
    }
    double angle() const { return std::stod(PanelTestProject::property(panel, "Angle")); }
    // The item's rotation is in degrees whatever "UnitAngle" says, and Qt turns clockwise for
    // positive values.
    double needle() const { return view->needle()->rotation(); }

    PanelTestProject project{"CompassPanelTest"};
    PanelElement* panel = nullptr;
    FilterElement* feeder = nullptr;
    std::unique_ptr<CompassGraphicPanelView> view;
};

TEST_F(CompassPanelTest, HeadingsWrapIntoOneTurn)
{
    ASSERT_TRUE(view);
    EXPECT_EQ(PanelTestProject::property(panel, "UnitAngle"), "0");
    struct Case
    {
        const char* matrix;
        double angle;
    };
    // The order matters, since the angle carries over from case to case: an empty matrix, nan and
    // the infinities must leave the 30 set before them. Of a larger matrix the first element
    // counts. -720.5 is two full turns and -0.5, so 359.5; -1e-20 plus 360 rounds to exactly 360
    // in a double and must still end as 0.
    const Case cases[] = {
        {"1 1 90", 90},    {"1 1 450", 90},      {"1 1 -45", 315},      {"1 1 360", 0},
        {"1 1 -1e-20", 0}, {"2 2 30 1 2 3", 30}, {"0 0", 30},           {"1 1 nan", 30},
        {"1 1 inf", 30},   {"1 1 -inf", 30},     {"1 1 -720.5", 359.5},
    };
    for (const Case& c : cases)
    {
        send(c.matrix);
        EXPECT_DOUBLE_EQ(angle(), c.angle) << c.matrix;
        EXPECT_DOUBLE_EQ(needle(), c.angle) << c.matrix;
        EXPECT_LT(angle(), 360) << c.matrix;
    }
}

TEST_F(CompassPanelTest, RadiansTurnTheNeedleLikeDegrees)
{
    PanelTestProject::setProperty(panel, "UnitAngle", "1");
    // std::to_string writes six decimals, so Pi / 2 arrives as 1.570796. That is about 3.3e-7
    // radians or 1.9e-5 degrees off, which the tolerances below allow for.
    send("1 1 " + std::to_string(Pi / 2));
    EXPECT_NEAR(angle(), Pi / 2, 1e-5);
    EXPECT_NEAR(needle(), 90, 1e-4);
    send("1 1 " + std::to_string(-Pi / 2));
    EXPECT_NEAR(angle(), 3 * Pi / 2, 1e-5);

    // Changing the unit converts the stored angle and leaves the needle where it is: 180 degrees
    // becomes Pi and then 180 again.
    PanelTestProject::setProperty(panel, "UnitAngle", "0");
    type("Angle", "180");
    PanelTestProject::setProperty(panel, "UnitAngle", "1");
    EXPECT_NEAR(angle(), Pi, 1e-5);
    EXPECT_NEAR(needle(), 180, 1e-4);
    PanelTestProject::setProperty(panel, "UnitAngle", "0");
    EXPECT_NEAR(angle(), 180, 1e-4);
    // The same unit again converts nothing.
    PanelTestProject::setProperty(panel, "UnitAngle", "0");
    EXPECT_NEAR(angle(), 180, 1e-4);
    EXPECT_NEAR(needle(), 180, 1e-4);
}

TEST_F(CompassPanelTest, ATypedAngleDropsTheWaitingValueAndMustBeANumber)
{
    // There is no tick yet, so 45 is still waiting in the input when -90 is typed. Had typing not
    // dropped it, the later tick would replace 270 by 45.
    PanelTestProject::queue(feeder, "1 1 45");
    project.runPass();
    type("Angle", "-90");
    EXPECT_DOUBLE_EQ(angle(), 270);
    EXPECT_DOUBLE_EQ(needle(), 270);
    PanelTestProject::tick(panel);
    EXPECT_DOUBLE_EQ(angle(), 270);

    // A typed nan is refused with an exception, while one from the flow is passed over silently;
    // in both cases the last angle stays.
    EXPECT_EQ(Testing::failureOf<Poco::InvalidArgumentException>([&] { type("Angle", "nan"); }),
              "Angle must be a finite number, not nan");
    EXPECT_DOUBLE_EQ(angle(), 270);
}

TEST_F(CompassPanelTest, TheDialFillsThePanelsLongerSide)
{
    auto* dial = static_cast<QGraphicsPixmapItem*>(view->getGraphicItem());
    EXPECT_EQ(dial->pixmap().size(), QSize(280, 280));
    EXPECT_TRUE(dial->pixmap().hasAlphaChannel());
    EXPECT_EQ(view->needle()->pixmap().size(), QSize(280, 280));
    EXPECT_EQ(view->needle()->parentItem(), dial);
    // The needle turns about the centre of its 280 pixel picture, so it stays on the dial's centre
    // at each heading.
    EXPECT_EQ(view->needle()->transformOriginPoint(), QPointF(140, 140));
    panel->getInternalPanel()->resize(200, 100);
    // The longer side, 200, sets the scale for both directions. The view therefore becomes a 200
    // by 200 square, higher than the panel, which keeps its 100.
    EXPECT_DOUBLE_EQ(dial->scale(), 200.0 / 280);
    EXPECT_EQ(view->viewSize(), QSize(200, 200));
    EXPECT_EQ(panel->getInternalPanel()->getSize(), QSize(200, 100));
}

TEST_F(CompassPanelTest, TheRedEndOfTheNeedlePointsToTheHeading)
{
    // At 280 by 280 the dial's scale is 1, so scene points equal picture pixels. The points tested
    // lie 60 pixels from the centre (140, 140), with 0 at the top and 90 at the right.
    panel->getInternalPanel()->resize(280, 280);
    QGraphicsScene scene;
    scene.addItem(view->getGraphicItem());
    const QColor red(0xd3, 0x2f, 0x2f);
    struct Case
    {
        const char* matrix;
        QPointF redAt;
        QPointF notRedAt;
    };
    const Case cases[] = {
        {"1 1 0", {140, 80}, {200, 140}},
        {"1 1 90", {200, 140}, {140, 80}},
        {"1 1 180", {140, 200}, {140, 80}},
        {"1 1 270", {80, 140}, {200, 140}},
    };
    for (const Case& c : cases)
    {
        send(c.matrix);
        const Testing::SceneImage picture(scene, QRectF(0, 0, 280, 280));
        EXPECT_TRUE(Testing::sameColor(picture.at(c.redAt), red, 30)) << c.matrix;
        EXPECT_FALSE(Testing::sameColor(picture.at(c.notRedAt), red, 30)) << c.matrix;
    }
    // A scene deletes the items it still holds when it is destroyed. The view outlives this local
    // scene and still refers to the dial, so the dial is taken out first.
    scene.removeItem(view->getGraphicItem());
}

} // namespace
} // namespace Bench
