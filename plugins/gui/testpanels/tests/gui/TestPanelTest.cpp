// The Test panel loaded from its plug-in and fed by a real flow: inputs made
// and dropped by "pinNumber", the "resize" input, the drawn size modes,
// "HintResize", the "random" output and the view that changes every tick.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/TestPanel.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestPanel.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/Exception.h>
#include <QBrush>
#include <QDir>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

class TestPanelTest : public ::testing::Test
{
protected:
    TestPanelTest()
    {
        project.loadPanels("TestPanels", "3.6.0-dev1");
        element = project.addPanel("Test", "test");
        PanelTestProject::holdTimer(element);
        panel = dynamic_cast<TestPanel*>(element->getInternalPanel());
        view.reset(dynamic_cast<TestPanel::GraphicView*>(panel->createGraphicView()));
        view->update(PanelBase::AllChanged);
    }

    void set(const char* name, const std::string& text)
    {
        PanelTestProject::setProperty(element, name, text);
    }
    void run(const char* command) const
    {
        static_cast<const Weft::Core::CommandProperty&>(panel->properties().get(command)).execute();
    }
    Names inputs() const
    {
        Names names;
        for (const auto& pin : panel->getInputPins())
            names.push_back(pin.first);
        return names;
    }
    QSizeF drawn() const { return view->rectangle()->rect().size(); }

    PanelTestProject project{"TestPanelTest"};
    PanelElement* element = nullptr;
    TestPanel* panel = nullptr;
    std::unique_ptr<TestPanel::GraphicView> view;
};

TEST_F(TestPanelTest, PinNumberMakesAndDropsInputsInOrder)
{
    ASSERT_TRUE(panel && view);
    EXPECT_EQ(inputs(), (Names{"resize"}));
    std::vector<std::string> log;
    Testing::RecordingView recorder(panel, log);
    struct Case
    {
        const char* pins;
        Names inputs;
        bool propertiesUpdated;
    };
    const Case cases[] = {
        {"3", {"resize", "input#1", "input#2", "input#3"}, true},
        {"1", {"resize", "input#1"}, true},
        {"1", {"resize", "input#1"}, false},
        {"0", {"resize"}, true},
    };
    for (const Case& c : cases)
    {
        log.clear();
        set("pinNumber", c.pins);
        EXPECT_EQ(inputs(), c.inputs) << c.pins;
        EXPECT_EQ(panel->dynamicInputCount(), c.inputs.size() - 1) << c.pins;
        const std::vector<std::string> updates = Testing::updatesIn(log);
        const std::string properties = "update " + std::to_string(PanelBase::PropertiesChanged);
        EXPECT_EQ(std::count(updates.begin(), updates.end(), properties) > 0, c.propertiesUpdated)
            << c.pins;
    }
}

TEST_F(TestPanelTest, ADroppedInputTakesItsLinkAlong)
{
    set("pinNumber", "2");
    FilterElement* feeder = project.addFeeder("Feeder");
    PanelTestProject::feedPin(feeder, panel->getInputPin("input#2"));
    const Weft::Core::AbstractOutputPin& out = feeder->getInternal()->getOutputPin("out");
    EXPECT_TRUE(out.isAttached());
    set("pinNumber", "1");
    EXPECT_FALSE(out.isAttached());
    PanelTestProject::queue(feeder, "1 1 5");
    project.runPass();
    EXPECT_EQ(PanelTestProject::sentBy(feeder), 1);
}

TEST_F(TestPanelTest, PinNumberStaysWithinZeroToSixtyFour)
{
    const Weft::Core::AbstractProperty& pins = panel->properties().get("pinNumber");
    for (const char* text : {"-1", "65", "2147483647"})
    {
        EXPECT_EQ(Testing::failureOf<Poco::RangeException>([&] { pins.deSerialize(text); }),
                  std::string(text) + " does not fit in [0;64], (step : 0)");
        EXPECT_EQ(panel->dynamicInputCount(), 0u) << text;
    }
    pins.deSerialize("64");
    EXPECT_EQ(panel->dynamicInputCount(), 64u);
    EXPECT_TRUE(panel->hasInputPin("input#64"));
}

TEST_F(TestPanelTest, TwoElementValuesOnResizeSizeThePanel)
{
    FilterElement* feeder = project.addFeeder("Feeder");
    project.feed(feeder, element, "resize");
    panel->resize(100, 80);
    struct Case
    {
        const char* matrix;
        QSize size;
    };
    const Case cases[] = {
        {"1 2 300 200", {300, 200}},   {"2 1 310 210", {310, 210}},
        {"1 2 300.9 200", {300, 200}}, {"1 2 3000 100", {2000, 100}},
        {"1 2 -5 100", {2000, 100}},   {"2 2 50 60 70 80", {2000, 100}},
        {"1 1 50", {2000, 100}},       {"1 3 50 60 70", {2000, 100}},
        {"1 2 nan 100", {2000, 100}},  {"1 2 120 inf", {2000, 100}},
        {"1 2 1e300 90", {2000, 90}},  {"1 2 120.99 -0.5", {120, 0}},
    };
    for (const Case& c : cases)
    {
        PanelTestProject::queue(feeder, c.matrix);
        project.runPass();
        PanelTestProject::tick(element);
        EXPECT_EQ(panel->getSize(), c.size) << c.matrix;
    }
    // A tick without a new value changes nothing.
    PanelTestProject::tick(element);
    EXPECT_EQ(panel->getSize(), QSize(120, 0));
}

TEST_F(TestPanelTest, DrawnSizeFollowsTheSizeModes)
{
    panel->resize(500, 400);
    EXPECT_EQ(drawn(), QSizeF(500, 400));
    struct Case
    {
        const char* fixed;
        const char* scaled;
        const char* hintWidth;
        const char* hintHeight;
        QSizeF size;
    };
    const Case cases[] = {
        {"1", "0", "250", "150", {250, 150}},
        {"1", "1", "250", "150", {250, 150}},
        {"0", "1", "250", "150", {500, 300}},
        {"0", "1", "300", "100", {500, 166}},
        // Without a usable hint width the panel's own height.
        {"0", "1", "0", "150", {500, 400}},
        {"0", "1", "-3", "150", {500, 400}},
        {"0", "1", "1", "2147483647", {500, 2147483647}},
        {"0", "0", "250", "150", {500, 400}},
    };
    for (const Case& c : cases)
    {
        set("HintWidth", c.hintWidth);
        set("HintHeight", c.hintHeight);
        set("FixedSize", c.fixed);
        set("ScaledSize", c.scaled);
        EXPECT_EQ(drawn(), c.size)
            << c.fixed << c.scaled << " " << c.hintWidth << "x" << c.hintHeight;
    }
}

TEST_F(TestPanelTest, HintWidthWaitsForTheNextResizeOfTheView)
{
    set("FixedSize", "1");
    EXPECT_EQ(drawn(), QSizeF(250, 150));
    set("HintWidth", "100");
    EXPECT_EQ(drawn(), QSizeF(250, 150));
    set("FixedSize", "1");
    EXPECT_EQ(drawn(), QSizeF(100, 150));
}

TEST_F(TestPanelTest, HintResizeSizesThePanelAndKeepsTheModes)
{
    panel->resize(400, 300);
    set("ScaledSize", "1");
    set("HintWidth", "320");
    set("HintHeight", "90");
    run("HintResize");
    EXPECT_EQ(panel->getSize(), QSize(320, 90));
    EXPECT_EQ(PanelTestProject::property(element, "ScaledSize"), "1");
    EXPECT_EQ(PanelTestProject::property(element, "FixedSize"), "0");
}

TEST_F(TestPanelTest, RandomSendsOneValueInZeroToOneEveryTick)
{
    FilterElement* recorder = project.addRecorder("Recorder");
    project.record(element, "random", recorder);
    std::vector<double> seen;
    for (int i = 0; i < 40; ++i)
    {
        PanelTestProject::tick(element);
        project.runPass();
        std::istringstream text(PanelTestProject::receivedBy(recorder));
        int rows = 0, cols = 0;
        double value = -1;
        text >> rows >> cols >> value;
        ASSERT_EQ(rows, 1);
        ASSERT_EQ(cols, 1);
        EXPECT_GE(value, 0.0);
        EXPECT_LE(value, 1.0);
        seen.push_back(value);
    }
    EXPECT_EQ(PanelTestProject::readsBy(recorder), 40);
    std::sort(seen.begin(), seen.end());
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 30);
}

TEST_F(TestPanelTest, TheViewsBrushChangesEveryTick)
{
    panel->resize(120, 80);
    EXPECT_EQ(view->rectangle()->brush().style(), Qt::RadialGradientPattern);
    std::vector<QGradientStops> stops;
    for (int i = 0; i < 5; ++i)
    {
        PanelTestProject::tick(element);
        const QGradient* gradient = view->rectangle()->brush().gradient();
        ASSERT_TRUE(gradient);
        EXPECT_EQ(gradient->spread(), QGradient::RepeatSpread);
        ASSERT_EQ(gradient->stops().size(), 3);
        EXPECT_EQ(gradient->stops()[0].second, QColor(0xDD, 0xDD, 0xDD));
        EXPECT_EQ(gradient->stops()[1].second, QColor(0x33, 0x33, 0x33));
        EXPECT_GT(gradient->stops()[1].first, 0.1 - 1e-9);
        EXPECT_LT(gradient->stops()[1].first, 0.9 + 1e-9);
        for (const QGradientStops& before : stops)
            EXPECT_NE(before, gradient->stops()) << i;
        stops.push_back(gradient->stops());
        const auto* radial = static_cast<const QRadialGradient*>(gradient);
        EXPECT_EQ(radial->center(), QPointF(60, 40));
        EXPECT_LE(std::abs(radial->focalPoint().x() - 60), 1.0);
        EXPECT_LE(std::abs(radial->focalPoint().y() - 40), 1.0);
    }
}

TEST_F(TestPanelTest, ScreenshotOnASlide)
{
    panel->resize(240, 160);
    for (int i = 0; i < 12; ++i)
        PanelTestProject::tick(element);
    QGraphicsScene scene;
    scene.addItem(view->getGraphicItem());
    QImage image(260, 180, QImage::Format_ARGB32);
    image.fill(QColor(235, 238, 242));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene.render(&painter, QRectF(10, 10, 240, 160), QRectF(0, 0, 240, 160));
    painter.end();
    scene.removeItem(view->getGraphicItem());
    const QString folder = SCREENSHOT_FOLDER;
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + "/TestPanel.png"));
    // The rings: both greys are drawn.
    bool light = false, dark = false;
    for (int x = 10; x < 250; ++x)
    {
        const QColor c = image.pixelColor(x, 90);
        light = light || c.red() > 0xC0;
        dark = dark || c.red() < 0x60;
    }
    EXPECT_TRUE(light && dark);
}

} // namespace
} // namespace Bench
