// The PieChart panel fed by a real flow: slices and legend rows, repaints
// only on changes, the Colors list following the element count, generated
// and listed colours seen in the drawn pie, "Clear", the slice angles, and
// sums that give no proportions.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PieChartItem.h"
#include "Bench/PieChartPanel.h"
#include "Bench/PieChartWidgetPanelView.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/TestPanel.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/Exception.h>
#include <QGraphicsView>
#include <QImage>
#include <QTableWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Values = std::vector<double>;

const int IntMax = std::numeric_limits<int>::max();
const int IntMin = std::numeric_limits<int>::min();

// Sends matrices through a feeder into the PieChart panel and follows them to the three places
// where they show: the panel's values, the slices and colours of the pie item, and the legend
// table. send() queues a matrix, runs a pass and ticks the panel, while set() changes a setting as
// text. Most checks read the item's data; shownSliceColors() goes further and samples the painted
// pixels. The view is destroyed before the project whose panel it shows.
class PieChartPanelTest : public ::testing::Test
{
protected:
    PieChartPanelTest()
    {
        project.loadPanels("BasicPanelsInternal", "3.6.0-dev1");
        element = project.addPanel("PieChart", "pie");
        PanelTestProject::holdTimer(element);
        panel = dynamic_cast<PieChartPanel*>(element->getInternalPanel());
        feeder = project.addFeeder("Feeder");
        project.feed(feeder, element, "input#1");
        panel->resize(320, 200);
        view.reset(dynamic_cast<PieChartWidgetPanelView*>(panel->createWidgetView()));
        // A child widget counts as visible only when its parents are shown, so the legend's
        // isVisible() checks need the view's widget on screen.
        view->getWidget()->show();
        view->update(PanelBase::AllChanged);
    }

    void send(const std::string& matrix)
    {
        PanelTestProject::queue(feeder, matrix);
        project.runPass();
        PanelTestProject::tick(element);
    }
    void set(const char* name, const std::string& text)
    {
        PanelTestProject::setProperty(element, name, text);
    }
    std::string text(const char* name) const { return PanelTestProject::property(element, name); }
    // Casting to a reference throws std::bad_cast if Colors is of another type, so a mismatch
    // fails the test at once instead of giving a null pointer.
    const Weft::Core::VectorProperty<QColor>& colors() const
    {
        return dynamic_cast<const Weft::Core::VectorProperty<QColor>&>(
            panel->properties().get("Colors"));
    }
    const QTableWidget& legend() const { return *view->legend(); }
    const PieChartItem& item() const { return *view->item(); }

    // The colour the pie shows halfway along each slice, at half the radius.
    std::vector<QColor> shownSliceColors() const
    {
        const QGraphicsView& graphics = *view->graphicView();
        // grab() paints the viewport into a pixmap, so the pixels are those of the current state.
        const QImage image = const_cast<QGraphicsView&>(graphics).viewport()->grab().toImage();
        std::vector<QColor> shown;
        for (const PieChartItem::Slice& slice : item().slices())
        {
            // Angles are in sixteenths of a degree. A slice starting at 1440 and spanning 4320 has
            // its middle at (1440 + 2160) / 16 = 225 degrees, which gives a point near (0.32,
            // 0.68), left of and below the centre.
            const double degrees = (slice.start + slice.span / 2.0) / 16.0;
            const double radians = degrees * 3.141592653589793 / 180.0;
            // Angles run counter-clockwise while the scene's y runs down.
            const QPointF point(0.5 + 0.25 * std::cos(radians), 0.5 - 0.25 * std::sin(radians));
            shown.push_back(image.pixelColor(graphics.mapFromScene(point)));
        }
        return shown;
    }

    PanelTestProject project{"PieChartPanelTest"};
    PanelElement* element = nullptr;
    PieChartPanel* panel = nullptr;
    FilterElement* feeder = nullptr;
    std::unique_ptr<PieChartWidgetPanelView> view;
};

// Allows each channel to be off by 3, since a painted pixel need not match its colour exactly.
// Alpha is not compared.
bool sameColor(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

TEST_F(PieChartPanelTest, TwoByThreeGivesSixSlicesInRowMajorOrderAndSixLegendRows)
{
    ASSERT_TRUE(panel && view);
    EXPECT_FALSE(legend().isVisible());
    set("ShowLegend", "1");
    send("2 3 1 2 3 4 5 6");
    EXPECT_EQ(panel->values(), (Values{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(item().values(), (Values{1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(item().slices().size(), 6u);
    ASSERT_TRUE(legend().isVisible());
    ASSERT_EQ(legend().rowCount(), 6);
    // The values were sent as 1 to 6, so row r must hold r + 1; a table filled column by column
    // would break this.
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(legend().item(row, 0)->data(Qt::DisplayRole).toDouble(), row + 1.0) << row;

    const std::vector<QColor> shown = shownSliceColors();
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_TRUE(sameColor(shown[i], item().colors()[i]))
            << i << ": " << shown[i].name().toStdString() << " for "
            << item().colors()[i].name().toStdString();
}

// The cases build on each other: each count is relative to the matrix sent just before. "3 2" with
// the same six numbers repaints nothing, because only the flat list of values is compared and not
// the shape. "1 2 1 2" repaints as the list became shorter.
TEST_F(PieChartPanelTest, OnlyAChangedValueRepaints)
{
    std::vector<std::string> log;
    Testing::RecordingView recorder(panel, log);
    struct Case
    {
        const char* matrix;
        std::size_t updates;
    };
    const Case cases[] = {
        {"2 3 1 2 3 4 5 6", 1}, {"2 3 1 2 3 4 5 6", 0}, {"3 2 1 2 3 4 5 6", 0},
        {"2 3 1 2 3 4 5 7", 1}, {"1 2 1 2", 1},         {"1 2 1 2", 0},
    };
    for (const Case& c : cases)
    {
        log.clear();
        send(c.matrix);
        EXPECT_EQ(Testing::updatesIn(log).size(), c.updates) << c.matrix;
    }
    // A tick without data repaints nothing either.
    log.clear();
    PanelTestProject::tick(element);
    EXPECT_TRUE(Testing::updatesIn(log).empty());
}

// The number of values sets the smallest size the list may have. The list grows to reach it, with
// white for new entries, but never shrinks by itself: after six values and then four, it still
// holds six entries and only its minimum drops to 4.
TEST_F(PieChartPanelTest, ColorsKeepOneEntryPerValueAndGrowByWhite)
{
    EXPECT_EQ(text("Colors"), "");
    EXPECT_FALSE(colors().isWritable());
    send("1 6 1 1 1 1 1 1");
    EXPECT_EQ(colors().get().size(), 6u);
    EXPECT_EQ(colors().getMinSize(), 6u);
    EXPECT_EQ(text("Colors"), "#ffffff,#ffffff,#ffffff,#ffffff,#ffffff,#ffffff");

    send("1 4 1 1 1 1");
    EXPECT_EQ(colors().get().size(), 6u);
    EXPECT_EQ(colors().getMinSize(), 4u);

    set("AutoColors", "0");
    set("Colors", "#ff0000,#00ff00,#0000ff,transparent,#112233,#445566");
    // Eight values against six listed colours: the six stay as typed and two whites are added
    // behind them.
    send("1 8 1 1 1 1 1 1 1 1");
    EXPECT_EQ(text("Colors"),
              "#ff0000,#00ff00,#0000ff,transparent,#112233,#445566,#ffffff,#ffffff");
    EXPECT_EQ(colors().getMinSize(), 8u);
    EXPECT_EQ(colors().getMaxSize(), 4294967295u);
}

// The two refusals differ in kind. While AutoColors is on, even a list of the right length is
// refused for lack of permission; once it is off, two colours for three values are refused as out
// of range.
TEST_F(PieChartPanelTest, ColorsShorterThanTheValuesOrWrittenWhileAutomaticAreRefused)
{
    send("1 3 1 2 3");
    const Weft::Core::AbstractProperty& list = panel->properties().get("Colors");
    EXPECT_EQ(Testing::failureOf<Poco::NoPermissionException>(
                  [&] { list.deSerialize("#ff0000,#00ff00,#0000ff"); }),
              "Property 'Colors' is not writable");
    set("AutoColors", "0");
    EXPECT_TRUE(colors().isWritable());
    EXPECT_EQ(
        Testing::failureOf<Poco::RangeException>([&] { list.deSerialize("#ff0000,#00ff00"); }),
        "Property 'Colors' cannot be resized out of bounds");
    // Neither refused list left a trace: the three whites added for the values are still there.
    EXPECT_EQ(text("Colors"), "#ffffff,#ffffff,#ffffff");
    set("AutoColors", "1");
    EXPECT_FALSE(colors().isWritable());
}

// The step between hues is a whole number that shrinks as values are added. Three values give 0,
// 85 and 170; with 300 values the step has come down to 0, so each slice is plain red.
TEST_F(PieChartPanelTest, GeneratedHuesStepFromRedAndStopAt256Values)
{
    send("1 3 1 1 1");
    ASSERT_EQ(item().colors().size(), 3u);
    EXPECT_EQ(item().colors()[0], QColor(255, 0, 0));
    EXPECT_EQ(item().colors()[1].hsvHue(), 85);
    EXPECT_EQ(item().colors()[2].hsvHue(), 170);
    for (const QColor& color : item().colors())
    {
        EXPECT_EQ(color.hsvSaturation(), 255);
        EXPECT_EQ(color.value(), 255);
        EXPECT_EQ(color.alpha(), 255);
    }

    // Builds "1 300" followed by 300 ones, a single row of equal values.
    std::string many = "1 300";
    for (int i = 0; i < 300; ++i)
        many += " 1";
    send(many);
    ASSERT_EQ(item().colors().size(), 300u);
    // Hues stepped by 0 are still kept in HSV; compare what is drawn.
    for (const QColor& color : item().colors())
        ASSERT_EQ(color.rgba(), qRgb(255, 0, 0));
}

TEST_F(PieChartPanelTest, ListedColorsPaintTheSlicesInOrder)
{
    set("AutoColors", "0");
    // The values 1, 1 and 2 make two quarters and a half, so each slice is wide enough for its
    // middle to be sampled away from an edge.
    send("1 3 1 1 2");
    set("Colors", "#0000ff,#00ff00,#ff00ff");
    view->update(PanelBase::PropertiesChanged);
    const std::vector<QColor> listed{QColor(0, 0, 255), QColor(0, 255, 0), QColor(255, 0, 255)};
    // The item must hold the listed colours exactly, while the painted pixels below are compared
    // with a tolerance.
    EXPECT_EQ(item().colors(), listed);
    const std::vector<QColor> shown = shownSliceColors();
    ASSERT_EQ(shown.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(sameColor(shown[i], listed[i])) << i << ": " << shown[i].name().toStdString();

    // Back to generated colours: the listed ones stay in the property.
    set("AutoColors", "1");
    view->update(PanelBase::PropertiesChanged);
    EXPECT_EQ(item().colors()[0], QColor(255, 0, 0));
    EXPECT_EQ(text("Colors"), "#0000ff,#00ff00,#ff00ff");
}

TEST_F(PieChartPanelTest, ClearEmptiesThePieAndTheLegendButKeepsTheColors)
{
    set("ShowLegend", "1");
    send("1 3 1 2 3");
    ASSERT_EQ(legend().rowCount(), 3);
    // Runs the command directly. No tick follows, so the pie and legend must empty as a result of
    // the command alone.
    static_cast<const Weft::Core::CommandProperty&>(panel->properties().get("Clear")).execute();
    EXPECT_TRUE(panel->values().empty());
    EXPECT_TRUE(item().slices().empty());
    EXPECT_EQ(legend().rowCount(), 0);
    EXPECT_EQ(colors().get().size(), 3u);
}

// While hidden, the legend keeps the two rows of the last matrix it showed, although the panel has
// moved on to three values. Showing it again must bring it up to date without waiting for new
// data.
TEST_F(PieChartPanelTest, AHiddenLegendStopsRefreshingUntilShownAgain)
{
    set("ShowLegend", "1");
    send("1 2 1 2");
    set("ShowLegend", "0");
    send("1 3 4 5 6");
    EXPECT_FALSE(legend().isVisible());
    EXPECT_EQ(legend().rowCount(), 2);
    set("ShowLegend", "1");
    EXPECT_TRUE(legend().isVisible());
    ASSERT_EQ(legend().rowCount(), 3);
    EXPECT_EQ(legend().item(2, 0)->data(Qt::DisplayRole).toDouble(), 6.0);
    // White matches the entries the Colors list was filled with, not the red that generated hues
    // start from.
    EXPECT_EQ(legend().item(0, 0)->data(Qt::DecorationRole).value<QColor>(), QColor(Qt::white));
}

// A full turn is 360 * 16 = 5760, shared out by value / sum, and each slice starts where the one
// before it ends. For 1 and 3 the sum is 4, so the first spans 5760 / 4 = 1440 and the second the
// other 4320.
TEST_F(PieChartPanelTest, SliceAnglesAreTruncatedSixteenthsOfADegree)
{
    struct Case
    {
        const char* matrix;
        std::vector<std::pair<int, int>> slices;
    };
    // With -1 and 2 the sum is 1, so the spans are -5760 and 11520. The sum of 1e308 and 1e308
    // overflows to infinity and counts as no proportions. For 1 and -0.9999999999 the sum is about
    // 1e-10, which puts both spans far outside the int range, one on each side.
    const Case cases[] = {
        {"1 2 1 3", {{0, 1440}, {1440, 4320}}},
        {"1 3 1 1 1", {{0, 1920}, {1920, 1920}, {3840, 1920}}},
        {"1 1 5", {{0, 5760}}},
        // A negative value turns clockwise.
        {"1 2 -1 2", {{0, -5760}, {-5760, 11520}}},
        // No proportions, no pie.
        {"1 2 1 -1", {}},
        {"1 2 0 0", {}},
        {"1 2 inf 1", {}},
        {"1 2 nan 1", {}},
        {"1 2 1e308 1e308", {}},
        // A tiny sum beside large values clamps the angles into the int range.
        {"1 2 1 -0.9999999999", {{0, IntMax}, {IntMax, IntMin}}},
    };
    for (const Case& c : cases)
    {
        send(c.matrix);
        // Copied into pairs so that the whole list can be compared at once, the number of slices
        // included.
        std::vector<std::pair<int, int>> slices;
        for (const PieChartItem::Slice& slice : item().slices())
            slices.emplace_back(slice.start, slice.span);
        EXPECT_EQ(slices, c.slices) << c.matrix;
    }
}

TEST_F(PieChartPanelTest, NoProportionsDrawNothing)
{
    send("1 2 1 -1");
    const QGraphicsView& graphics = *view->graphicView();
    const QImage image = const_cast<QGraphicsView&>(graphics).viewport()->grab().toImage();
    // A pie would cover the centre of the scene but not the corner. Equal colours there mean only
    // the background was painted, whatever its colour is.
    const QColor centre = image.pixelColor(graphics.mapFromScene(QPointF(0.5, 0.5)));
    const QColor corner = image.pixelColor(1, 1);
    EXPECT_EQ(centre, corner);
}

TEST_F(PieChartPanelTest, ScreenshotWithLegend)
{
    set("ShowLegend", "1");
    set("AutoColors", "0");
    send("2 3 10 20 30 15 5 20");
    set("Colors", "#e6194b,#3cb44b,#ffe119,#4363d8,#f58231,#911eb4");
    const QString path = Testing::saveScreenshot(view->getWidget(), "PieChartPanel");
    // Only checks that the saved file loads as a picture; how the chart looks is left to whoever
    // opens it.
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
} // namespace Bench
