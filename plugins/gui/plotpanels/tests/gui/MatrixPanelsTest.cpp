// The panels that show the latest matrix of an input as a whole (Plot1D,
// Plot2D, BarChart, Histogram), fed by a real flow: shapes, unchanged values
// and histogram bins.
#include "FedPanels.h"

#include "Bench/BarChartPanel.h"
#include "Bench/HistogramPanel.h"
#include "Bench/Plot1DPanel.h"
#include "Bench/Plot2DPanel.h"

namespace Bench
{
namespace
{

using Testing::Log;
using Testing::Points;
using Testing::pointsOf;

// One step of a sequence: the panel keeps its state between cases, so "changed" is relative to the
// case before, and "shown" is the full drawing after this one.
struct ShapeCase
{
    // Rows, columns, then the elements row by row: "2 3 1 2 3 4 5 6" has the rows 1 2 3 and 4 5 6.
    const char* matrix;
    bool changed; // the views heard of new data
    Points shown;
};

class MatrixPanelsTest : public Testing::FedPanels
{
protected:
    MatrixPanelsTest() : FedPanels("MatrixPanelsTest") {}

    // Feeds all cases through one feeder into the same input, so their order matters: a repeated
    // matrix counts as unchanged only because its twin came just before.
    template <class P> void expectShapes(P& panel, const std::vector<ShapeCase>& cases)
    {
        FilterElement* feeder = feed(panel, "input#1");
        for (const ShapeCase& c : cases)
        {
            EXPECT_EQ(show(panel, feeder, c.matrix), c.changed)
                << panel.getType() << " " << c.matrix;
            EXPECT_EQ(pointsOf(panel.inputs()[0].curves[0]), c.shown)
                << panel.getType() << " " << c.matrix;
        }
    }

    // Sends the matrix, ticks, and tells whether the views heard of new data.
    bool show(TimerPanelBase& panel, FilterElement* feeder, const std::string& matrix)
    {
        // The log and the view are new on each call, so what they hold comes from this matrix
        // alone.
        Log views;
        Testing::RecordingView view(&panel, views);
        // The passes must run before the tick, which reads what has reached the panel's input by
        // then.
        send(feeder, matrix);
        panel.tick();
        return !views.empty();
    }
};

TEST_F(MatrixPanelsTest, Plot1DDrawsTheElementsAgainstTheirIndex)
{
    auto panel = make<Plot1DPanel>();
    expectShapes(*panel,
                 {
                     {"2 3 1 2 3 4 5 6", true, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
                     {"2 3 1 2 3 4 5 6", false, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},
                     {"1 2 7 inf", true, {{0, 7}, {1, 0}}},
                     {"0 0", true, {}},
                     {"0 0", false, {}},
                 });
}

TEST_F(MatrixPanelsTest, Plot2DAndBarChartDrawPairsOfTwoRowsOrTwoColumns)
{
    // Each row is one pair here: a 2 by 2 matrix would fit both readings, and it is taken as two
    // columns, giving (1,2) and (3,4) rather than (1,3) and (2,4).
    const Points fromRows{{1, 2}, {3, 4}};
    const Points fiveColumns{{1, 6}, {2, 7}, {3, 8}, {4, 9}, {5, 10}};
    // The 3 by 3 and 1 by 4 matrices have neither two rows nor two columns, so the former drawing
    // stays and no view is told. The 5 by 2 one yields the same five pairs as the 2 by 5, so it is
    // no change either. An empty matrix with two columns does clear the drawing.
    const std::vector<ShapeCase> cases = {
        {"2 5 1 2 3 4 5 6 7 8 9 10", true, fiveColumns},
        {"2 5 1 2 3 4 5 6 7 8 9 10", false, fiveColumns},
        {"3 3 1 2 3 4 5 6 7 8 9", false, fiveColumns},
        {"1 4 1 2 3 4", false, fiveColumns},
        {"5 2 1 6 2 7 3 8 4 9 5 10", false, fiveColumns},
        {"2 2 1 2 3 4", true, fromRows},
        {"2 3 nan 1 2 3 -inf 5", true, {{0, 3}, {1, 0}, {2, 5}}},
        {"0 2", true, {}},
    };
    expectShapes(*make<Plot2DPanel>(), cases);
    expectShapes(*make<BarChartPanel>(), cases);
}

struct Bar
{
    double value;
    double from;
    double to;

    bool operator==(const Bar& other) const
    {
        // NaN differs from itself, so a plain == would fail for bars with a NaN edge; two NaNs
        // count as equal here.
        const auto same = [](double a, double b) { return a == b || (a != a && b != b); };
        return same(value, other.value) && same(from, other.from) && same(to, other.to);
    }
};

std::ostream& operator<<(std::ostream& out, const Bar& bar)
{
    return out << bar.value << "@[" << bar.from << "," << bar.to << "]";
}

std::vector<Bar> barsOf(const IntervalData* series)
{
    std::vector<Bar> bars;
    for (size_t i = 0; i < series->size(); ++i)
    {
        const QwtIntervalSample sample = series->sample(i);
        bars.push_back({sample.value, sample.interval.minValue(), sample.interval.maxValue()});
        // Checked for every bar read, so each comparison of bars also requires both edges to
        // belong to the interval.
        EXPECT_EQ(sample.interval.borderFlags(), QwtInterval::IncludeBorders);
    }
    return bars;
}

TEST_F(MatrixPanelsTest, HistogramBarsSpanTheBinsThatCameLast)
{
    auto panel = make<HistogramPanel>();
    EXPECT_FALSE(panel->getInputPin("intervals").getIsBlocking());
    FilterElement* values = feed(*panel, "input#1");
    FilterElement* edges = feed(*panel, "intervals");
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    struct Step
    {
        const char* edges; // nothing sent when null
        const char* values;
        bool changed;
        std::vector<Bar> shown;
    };
    // Neighbouring edges make a bin, so 0 1 2 3 gives three, and values fill them in order. Of
    // five values the last two are dropped; two values make only two bars. A value that is not
    // finite becomes 0, while a NaN edge stays NaN in both bins it touches. A single edge makes no
    // bin, so nothing is shown.
    const Step steps[] = {
        // No bins yet: nothing to show.
        {nullptr, "1 3 5 6 7", false, {}},
        {"1 4 0 1 2 3", "1 3 5 6 7", true, {{5, 0, 1}, {6, 1, 2}, {7, 2, 3}}},
        {nullptr, "1 3 5 6 7", false, {{5, 0, 1}, {6, 1, 2}, {7, 2, 3}}},
        {nullptr, "1 5 1 2 3 4 5", true, {{1, 0, 1}, {2, 1, 2}, {3, 2, 3}}},
        {nullptr, "1 2 8 inf", true, {{8, 0, 1}, {0, 1, 2}}},
        // New bins alone change nothing until a value comes.
        {"1 3 10 nan 30", nullptr, false, {{8, 0, 1}, {0, 1, 2}}},
        {nullptr, "2 1 4 nan", true, {{4, 10, NaN}, {0, NaN, 30}}},
        {"1 1 5", "1 1 4", true, {}},
    };
    for (const Step& step : steps)
    {
        Log views;
        Testing::RecordingView view(panel.get(), views);
        // Edges go in ahead of the values, and a single tick follows both, so a step with both
        // must show its values on its own bins.
        if (step.edges)
            send(edges, step.edges);
        if (step.values)
            send(values, step.values);
        panel->tick();
        const std::string label =
            std::string(step.edges ? step.edges : "-") + " / " + (step.values ? step.values : "-");
        EXPECT_EQ(!views.empty(), step.changed) << label;
        EXPECT_EQ(barsOf(panel->inputs()[0].curves[0]), step.shown) << label;
    }
}

TEST_F(MatrixPanelsTest, ClearingTheInputsLeavesTheHistogramBins)
{
    auto panel = make<HistogramPanel>();
    send(feed(*panel, "intervals"), "1 3 0 1 2");
    FilterElement* values = feed(*panel, "input#1");
    send(values, "1 2 1 1");
    panel->tick();
    // Three edges make two intervals; the check makes sure that there are bins to lose before the
    // property is set.
    ASSERT_EQ(panel->getIntervals().size(), 2);
    Testing::setText(*panel, "showGrid", "0");
    EXPECT_EQ(panel->getIntervals().size(), 2);
    // No edges are sent again, so the bars 3 on [0,1] and 4 on [1,2] can come only from the bins
    // kept.
    send(values, "1 2 3 4");
    panel->tick();
    EXPECT_EQ(barsOf(panel->inputs()[0].curves[0]), (std::vector<Bar>{{3, 0, 1}, {4, 1, 2}}));
}

} // namespace
} // namespace Bench
