// The Oscilloscope and Sliding panels fed by a real flow: one curve per
// matrix element, page turns, sliding windows with gaps, Reset.
#include "FedPanels.h"

#include "Bench/OscilloscopePanel.h"
#include "Bench/SlidingPanel.h"

#include <cmath>

namespace Bench
{
namespace
{

using Testing::Log;
using Testing::Points;
using Testing::pointsOf;

// Matrices "1 n v v ..." with the value x at every element, for x in [from, to).
std::string rows(int from, int to, int elements = 1)
{
    std::string text;
    for (int x = from; x < to; ++x)
    {
        if (!text.empty())
            text += ";";
        text += "1 " + std::to_string(elements);
        for (int e = 0; e < elements; ++e)
            text += " " + std::to_string(x);
    }
    return text;
}

class ScrollingPanelsTest : public Testing::FedPanels
{
protected:
    ScrollingPanelsTest() : FedPanels("ScrollingPanelsTest") {}

    template <class P> void expectCurvesFollowTheShape()
    {
        auto panel = make<P>();
        FilterElement* feeder = feed(*panel, "input#1");
        const auto& curves = [&panel] { return panel->inputs()[0].curves; };

        send(feeder, "1 3 1 2 3");
        panel->tick();
        ASSERT_EQ(curves().size(), 3);
        CurveData* third = curves()[2];

        send(feeder, "1 2 4 5");
        panel->tick();
        ASSERT_EQ(curves().size(), 2);
        // Off the list, but views may read it until their next update.
        EXPECT_FALSE(pointsOf(third).empty());

        send(feeder, "1 3 6 7 8");
        panel->tick();
        ASSERT_EQ(curves().size(), 3);
        // A new series at the end: the points of the old third are not in it.
        EXPECT_EQ(pointsOf(curves()[2]).back(), QPointF(2, 8));
        EXPECT_LT(pointsOf(curves()[2]).size(), pointsOf(curves()[0]).size());
    }
};

TEST_F(ScrollingPanelsTest, CurvesFollowTheMatrixShape)
{
    expectCurvesFollowTheShape<OscilloscopePanel>();
    expectCurvesFollowTheShape<SlidingPanel>();
}

TEST_F(ScrollingPanelsTest, TheSeriesOfARemovedInputStayReadableUntilTheNextTick)
{
    auto panel = make<OscilloscopePanel>();
    Testing::setText(*panel, "pinNumber", "2");
    send(feed(*panel, "input#2"), "1 2 4 5");
    panel->tick();
    CurveData* removed = panel->inputs()[1].curves[1];

    Log views;
    Testing::RecordingView view(panel.get(), views);
    // The view hears of it and may still draw the old series meanwhile.
    Testing::setText(*panel, "pinNumber", "1");
    EXPECT_EQ(views.front(), "update 2");
    EXPECT_EQ(pointsOf(removed), (Points{{0, 5}}));
    EXPECT_EQ(panel->inputs().size(), 1);
}

TEST_F(ScrollingPanelsTest, OscilloscopePagesTurnAfterTheWindowEnd)
{
    struct Case
    {
        int samples;     // values sent, x = 0 ...
        Points kept;     // of the curve of input#1
        int windowStart; // after the last pass
        int windowEnd;
    };
    const Case cases[] = {
        {100, {}, 0, 100},
        {101, {{99, 99}, {100, 100}}, 100, 200},
        {102, {{99, 99}, {100, 100}, {101, 101}}, 100, 200},
    };
    for (const Case& c : cases)
    {
        auto panel = make<OscilloscopePanel>();
        Testing::setText(*panel, "samplesNumber", "100");
        FilterElement* feeder = feed(*panel, "input#1");
        send(feeder, rows(0, c.samples));
        panel->tick();
        const Points points = pointsOf(panel->inputs()[0].curves[0]);
        if (c.kept.empty())
            EXPECT_EQ(points.size(), static_cast<size_t>(c.samples)) << c.samples;
        else
            EXPECT_EQ(points, c.kept) << c.samples;
        EXPECT_EQ(panel->getWindowStart(), c.windowStart) << c.samples;
        EXPECT_EQ(panel->getWindowEnd(), c.windowEnd) << c.samples;
        EXPECT_EQ(panel->getSampleIndex(), c.samples);
    }
}

TEST_F(ScrollingPanelsTest, OscilloscopeWindowFollowsSamplesNumberAndResetStartsTheSweepAgain)
{
    auto panel = make<OscilloscopePanel>();
    EXPECT_EQ(panel->getWindowEnd(), 1000);
    Testing::setText(*panel, "samplesNumber", "200");
    EXPECT_EQ(panel->getWindowStart(), 0);
    EXPECT_EQ(panel->getWindowEnd(), 200);

    FilterElement* feeder = feed(*panel, "input#1");
    send(feeder, rows(0, 450));
    panel->tick();
    ASSERT_EQ(panel->getWindowStart(), 400);
    Testing::setText(*panel, "samplesNumber", "100");
    EXPECT_EQ(panel->getWindowEnd(), 500);

    send(feeder, rows(450, 452));
    Log views;
    Testing::RecordingView view(panel.get(), views);
    panel->properties().get("Reset").set();
    EXPECT_EQ(views, (Log{"update 16", "view"}));
    EXPECT_EQ(panel->getSampleIndex(), 0);
    EXPECT_EQ(panel->getWindowStart(), 0);
    EXPECT_EQ(panel->getWindowEnd(), 100);

    // The values queued before the reset are gone; the next one is x = 0.
    send(feeder, rows(7, 8));
    panel->tick();
    EXPECT_EQ(pointsOf(panel->inputs()[0].curves[0]).back(), QPointF(0, 7));
    EXPECT_EQ(panel->getSampleIndex(), 1);
}

TEST_F(ScrollingPanelsTest, OnlyLinkedInputsGetPointsAndSlidingCurvesOfTheOthersMoveOn)
{
    auto scope = make<OscilloscopePanel>();
    auto sliding = make<SlidingPanel>();
    for (PanelBase* panel :
         {static_cast<PanelBase*>(scope.get()), static_cast<PanelBase*>(sliding.get())})
    {
        Testing::setText(*panel, "pinNumber", "2");
        send(feed(*panel, "input#1"), "1 1 4;1 1 nan;1 1 5");
        dynamic_cast<TimerPanelBase&>(*panel).tick();
    }
    EXPECT_EQ(pointsOf(scope->inputs()[0].curves[0]), (Points{{0, 4}, {1, 0}, {2, 5}}));
    EXPECT_TRUE(pointsOf(scope->inputs()[1].curves[0]).empty());

    // An edge point first; a NaN element is stored as 0.
    EXPECT_EQ(pointsOf(sliding->inputs()[0].curves[0]),
              (Points{{-998, 4}, {0, 4}, {1, 0}, {2, 5}}));
    // Gaps store no point but move the window to x = 2.
    EXPECT_EQ(pointsOf(sliding->inputs()[1].curves[0]), (Points{{-998, 0}}));
}

TEST_F(ScrollingPanelsTest, SlidingCurvesKeepSamplesNumberAndAnEmptyMatrixIsAGap)
{
    auto panel = make<SlidingPanel>();
    Testing::setText(*panel, "samplesNumber", "100");
    // Series made after the change take the new window.
    Testing::setText(*panel, "pinNumber", "2");
    FilterElement* feeder = feed(*panel, "input#2");
    send(feeder, rows(0, 150) + ";0 0");
    panel->tick();
    const Points points = pointsOf(panel->inputs()[1].curves[0]);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front(), QPointF(50, 50));
    EXPECT_EQ(points.back(), QPointF(149, 149));
    EXPECT_EQ(panel->getSampleIndex(), 151);

    panel->properties().get("Reset").set();
    EXPECT_EQ(panel->getSampleIndex(), 0);
}

} // namespace
} // namespace Bench
