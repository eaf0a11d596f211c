// The tick of the plot panels, fed by a real flow: which inputs a tick reads,
// in what order, how many passes it makes, and when the views hear of it.
#include "FedPanels.h"

#include "Bench/BaseCurvePlotPanel.h"
#include "Bench/Plot1DPanel.h"
#include "Plot/PolygonCurveData.h"

#include <limits>

namespace Bench
{
namespace
{

using Testing::Log;
using Testing::Points;

// Writes "input#N:value" or "input#N:-" for every input it is asked to read,
// and "|" after every pass.
class ProbePanel : public BaseCurvePlotPanel
{
public:
    static constexpr const char* TypeName = "Probe";

    ProbePanel(std::size_t bufferSize, bool waitForAll)
        : BaseCurvePlotPanel("probe"), _bufferSize(bufferSize)
    {
        finishConstruction();
        _bWaitForAllInputs = waitForAll;
        Testing::setText(*this, "Enabled", "0");
        Testing::setText(*this, "pinNumber", "2");
    }

    std::string getType() const override { return TypeName; }
    int passes() const { return static_cast<int>(std::count(log.begin(), log.end(), "|")); }

    Log log;

protected:
    MatrixPin* createInputPin(const std::string& name) override
    {
        return newInputPin(name, _bufferSize);
    }
    CurveData* createCurveData() override { return new PolygonCurveData; }
    bool processInput(InputInfo& input) override
    {
        const CvxMatrixXd* value = takeValue(input);
        log.push_back(input.name.toStdString() + ":" +
                      (value ? std::to_string(static_cast<int>((*value)(0, 0))) : "-"));
        return value != nullptr;
    }
    void afterInputsProcessed() override { log.push_back("|"); }

private:
    std::size_t _bufferSize;
};

class PlotPanelTickTest : public Testing::FedPanels
{
protected:
    PlotPanelTickTest() : FedPanels("PlotPanelTickTest") {}
};

TEST_F(PlotPanelTickTest, WithoutALinkedInputATickReadsNothingAndUpdatesNoView)
{
    ProbePanel panel(1000, false);
    Log views;
    Testing::RecordingView view(&panel, views);
    panel.tick();
    EXPECT_TRUE(panel.log.empty());
    EXPECT_TRUE(views.empty());
}

TEST_F(PlotPanelTickTest, EveryPassReadsEveryInputLastFirstAndOneValueOfEach)
{
    ProbePanel panel(1000, false);
    FilterElement* first = feed(panel, "input#1");
    feed(panel, "input#2");
    send(first, "1 1 5;1 1 6");
    Log views;
    Testing::RecordingView view(&panel, views);

    panel.tick();
    EXPECT_EQ(panel.log, (Log{"input#2:-", "input#1:5", "|", "input#2:-", "input#1:6", "|"}));
    EXPECT_EQ(views, (Log{"update 1", "view"}));

    panel.log.clear();
    views.clear();
    panel.tick();
    EXPECT_TRUE(panel.log.empty());
    EXPECT_TRUE(views.empty());
}

TEST_F(PlotPanelTickTest, WaitingForAllInputsReadsNothingUntilEveryLinkedOneHasAValue)
{
    ProbePanel panel(1000, true);
    FilterElement* first = feed(panel, "input#1");
    FilterElement* second = feed(panel, "input#2");
    send(first, "1 1 5;1 1 6");
    panel.tick();
    EXPECT_TRUE(panel.log.empty());

    send(second, "1 1 7");
    panel.tick();
    // The second value of the first input waits for a partner.
    EXPECT_EQ(panel.log, (Log{"input#2:7", "input#1:5", "|"}));
}

TEST_F(PlotPanelTickTest, OneTickMakesOnePassPerQueuedValue)
{
    ProbePanel panel(1000, false);
    FilterElement* feeder = feed(panel, "input#2");
    send(feeder, "1 1 1;1 1 2;1 1 3;1 1 4;1 1 5");
    panel.tick();
    EXPECT_EQ(panel.passes(), 5);
    EXPECT_EQ(panel.log[panel.log.size() - 3], "input#2:5");
}

// A flow that sends without pause keeps the inputs full; a tick still ends,
// after no more passes than an input buffer holds.
TEST_F(PlotPanelTickTest, ATickMakesNoMorePassesThanTheLargestBufferHolds)
{
    ProbePanel panel(3, false);
    FilterElement* feeder = feed(panel, "input#1");
    std::string values = "1 1 0";
    for (int i = 1; i < 20000; ++i)
        values += ";1 1 " + std::to_string(i % 100);
    Testing::PanelTestProject::queue(feeder, values);
    project.start();
    ASSERT_TRUE(project.awaitSent(feeder, 10));
    for (int tick = 0; tick < 20; ++tick)
    {
        panel.log.clear();
        panel.tick();
        EXPECT_LE(panel.passes(), 3) << "tick " << tick;
    }
    project.stop();
}

TEST_F(PlotPanelTickTest, NonFiniteElementsAreReadAsZero)
{
    auto panel = make<Plot1DPanel>();
    FilterElement* feeder = feed(*panel, "input#1");
    send(feeder, "1 5 nan inf -inf 2 -nan");
    panel->tick();
    EXPECT_EQ(Testing::pointsOf(panel->inputs()[0].curves[0]),
              (Points{{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 0}}));
}

} // namespace
} // namespace Bench
