// The curves panel plug-in loaded as the application loads it: its
// manifest, the "Curves" panel's settings and their corrections and
// writability, the inputs that follow "PinNumber", the per-tick input
// states, and the "Cursor" output reaching a block of a flow.
#include "Bench/Testing/PanelTestProject.h"
#include "QuillbenchVersion.h"

#include "Bench/CurvesPanel.h"
#include "Bench/FilterElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/Failure.h"

#include "Weft/Core/AbstractInputPin.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;
using State = PlotPanelBase::InputInfo::State;

// Adjacent literals join with the two version macros at compile time. The plug-in version is
// spelled out here and must stay equal to the one passed to pluginManifest and loadPanels.
const char* const Manifest = "manifest.version: 1.0\n"
                             "plugin.name: CurvePanels\n"
                             "plugin.version: 3.6.0-dev1\n"
                             "bench.version: " QB_BENCH_VERSION "\n"
                             "weft.version: " QB_WEFT_VERSION "\n";

TEST(CurvePanelsEntryPointsTest, TheManifestIsFixed)
{
    EXPECT_EQ(PanelTestProject::pluginManifest("CurvePanels", "3.6.0-dev1"), Manifest);
}

// Keeps the order getInputPins gives, so the comparisons below check the order of the pins as well
// as their names.
Names inputNames(const PanelElement* panel)
{
    Names names;
    for (const RealInputPinElement* pin : panel->getInputPins())
        names.push_back(pin->getElementName().toStdString());
    return names;
}

class CurvesPanelTest : public ::testing::Test
{
protected:
    CurvesPanelTest()
    {
        // The plug-in is loaded before the panel is added, as its factory is what provides the
        // "Curves" type. With the timer held, the inputs are sampled only when a test calls tick.
        plugin = project.loadPanels("CurvePanels", "3.6.0-dev1");
        panel = project.addPanel("Curves", "curves");
        PanelTestProject::holdTimer(panel);
    }

    // The cast is to a reference, so a panel of another type throws std::bad_cast at once instead
    // of giving a null pointer.
    CurvesPanel& curves() const { return dynamic_cast<CurvesPanel&>(*panel->getInternalPanel()); }
    // Indexes start at 0 while pin names start at 1: input(0) is the record of "input#1".
    const PlotPanelBase::InputInfo& input(int i) const { return curves().inputs().at(i); }

    // As the property view and scripts set it (a project being loaded may
    // set read-only settings).
    std::string failureToSet(const char* name, const std::string& text)
    {
        // Writes to the panel's own property, and hands back the text of the Poco exception that
        // refuses the value.
        return Testing::failureOf<Poco::Exception>(
            [&] { curves().properties().get(name).deSerialize(text); });
    }

    // Constructed before the constructor's body uses it. The two pointers below it are plain
    // observers that the fixture never deletes.
    PanelTestProject project{"CurvesPanelTest"};
    PanelPluginElement* plugin = nullptr;
    PanelElement* panel = nullptr;
};

TEST_F(CurvesPanelTest, ANewPanelHasItsSettingsOneInputAndTheCursorOutput)
{
    // An ASSERT, because the next check takes the first element of this list.
    ASSERT_EQ(plugin->getFactories().size(), 1);
    EXPECT_EQ(plugin->getFactories().first()->getElementName(), "Curves");
    EXPECT_EQ(PanelTestProject::settingsOf(panel),
              (Names{"Enabled=0", "RefreshRate=50", "SampleNumber=100", "PinNumber=1",
                     "GraduationX=5", "GraduationY=9", "ShowAxis=1", "ShowGrid=1", "ShowLegend=0",
                     "AutoColors=1", "Colors=", "CursorTrigger=0", "Multi=1", "Autoscale=1",
                     "Max=1", "Min=-1", "NoTray=1", "Axis Color=#000000"}));
    EXPECT_EQ(curves().getSize(), QSize(200, 150));
    EXPECT_EQ(inputNames(panel), (Names{"input#1"}));
    EXPECT_TRUE(panel->getOutputPin("Cursor"));
    EXPECT_EQ(input(0).state, State::Cleared);
    EXPECT_TRUE(input(0).label.isEmpty());
    // Autoscale is on in a new panel, which keeps both bounds read-only. 0.5 lies between -1 and
    // 1, so it is the lack of writability that refuses it and not its value.
    for (const char* fixed : {"Max", "Min"})
    {
        EXPECT_EQ(failureToSet(fixed, "0.5"),
                  std::string("Property '") + fixed + "' is not writable");
    }
    EXPECT_EQ(PanelTestProject::property(panel, "Max"), "1");
    // PinNumber is writable, but 11 is one past the top of its range, so the failure is a
    // different one.
    EXPECT_EQ(failureToSet("PinNumber", "11"), "11 does not fit in [1;10], (step : 1)");
}

TEST_F(CurvesPanelTest, InputsFollowThePinNumberAndADroppedPinLeavesItsLink)
{
    PanelTestProject::setProperty(panel, "PinNumber", "3");
    EXPECT_EQ(inputNames(panel), (Names{"input#1", "input#2", "input#3"}));
    FilterElement* feeder = project.addFeeder("feeder");
    project.feed(feeder, panel, "input#3");
    // Proves that the link exists before the pin is dropped; otherwise the empty link list at the
    // end would show nothing.
    ASSERT_TRUE(curves().getInputPin("input#3").isAttached());

    // Going from 3 to 2 drops the last pin, the linked "input#3". The pin elements, the input
    // records and the internal pins must all shrink together.
    PanelTestProject::setProperty(panel, "PinNumber", "2");
    EXPECT_EQ(inputNames(panel), (Names{"input#1", "input#2"}));
    EXPECT_EQ(curves().inputs().size(), 2);
    EXPECT_EQ(curves().getInputPins().size(), 2u);
    EXPECT_TRUE(project.project()->getLinks().isEmpty());
}

TEST_F(CurvesPanelTest, MinAndMaxAreCorrectedToStayInOrder)
{
    // One change and the two bounds expected after it, whichever of them was set.
    struct Case
    {
        const char* name;
        const char* value;
        const char* max;
        const char* min;
    };
    // Each case starts from Max 1 and Min -1. Min 5 would pass Max, so it becomes 1 - 1 = 0; Max
    // -3 would fall below Min, so it becomes -1 + 1 = 0. The bound that was not set stays put, and
    // equal bounds are allowed.
    const Case cases[] = {
        {"Min", "5", "1", "0"},
        {"Max", "-3", "0", "-1"},
        {"Min", "1", "1", "1"},
    };
    // Max and Min can be set only once Autoscale is off.
    PanelTestProject::setProperty(panel, "Autoscale", "0");
    for (const Case& c : cases)
    {
        // Both bounds are put back each time, since the case before may have left either of them
        // corrected.
        PanelTestProject::setProperty(panel, "Max", "1");
        PanelTestProject::setProperty(panel, "Min", "-1");
        PanelTestProject::setProperty(panel, c.name, c.value);
        EXPECT_EQ(PanelTestProject::property(panel, "Max"), c.max) << c.name << " " << c.value;
        EXPECT_EQ(PanelTestProject::property(panel, "Min"), c.min) << c.name << " " << c.value;
    }
}

TEST_F(CurvesPanelTest, MultiAndAutoColorsDecideWhatIsWritable)
{
    // Set while Multi is still on, because turning it off makes SampleNumber read-only.
    PanelTestProject::setProperty(panel, "SampleNumber", "200");
    EXPECT_EQ(failureToSet("Colors", "red"), "Property 'Colors' is not writable");
    PanelTestProject::setProperty(panel, "Multi", "0");
    EXPECT_EQ(failureToSet("SampleNumber", "300"), "Property 'SampleNumber' is not writable");
    // 200 is neither the default 100 nor the refused 300, so the failed write changed nothing.
    EXPECT_EQ(PanelTestProject::property(panel, "SampleNumber"), "200");
    PanelTestProject::setProperty(panel, "AutoColors", "0");
    // The empty list must be accepted too. It comes last and leaves Colors empty, which is why the
    // list is set again before it is read as separate names.
    for (const char* text : {"red,#00ff00,blue", ""})
    {
        PanelTestProject::setProperty(panel, "Colors", text);
        EXPECT_EQ(PanelTestProject::property(panel, "Colors"), text);
    }
    PanelTestProject::setProperty(panel, "Colors", "red,#00ff00,blue");
    EXPECT_EQ(curves().colors(), (Names{"red", "#00ff00", "blue"}));
}

TEST_F(CurvesPanelTest, EachTickRecordsWhatEveryInputGot)
{
    // Two inputs of which only the first gets a link, so that one tick shows a fed input and an
    // unlinked one side by side.
    PanelTestProject::setProperty(panel, "PinNumber", "2");
    FilterElement* feeder = project.addFeeder("feeder");
    LinkElement* link = project.feed(feeder, panel, "input#1");
    // The text gives rows, columns and then the values: one row of two, holding 1 and 2.
    PanelTestProject::queue(feeder, "1 2 1 2");
    // The pass carries the matrix to the panel's pin and the tick then records it, so the pass has
    // to come first.
    project.runPass();
    PanelTestProject::tick(panel);
    EXPECT_EQ(input(0).state, State::NewData);
    EXPECT_EQ(input(0).label, "out");
    ASSERT_TRUE(input(0).data);
    EXPECT_EQ(input(0).data->cols(), 2);
    EXPECT_EQ(input(1).state, State::Cleared);

    // No pass ran since the last tick, so nothing new has come in. NoTray is on by default and
    // turns that into NoData with a null matrix; with it off, the same silence gives RepeatLast.
    PanelTestProject::tick(panel);
    EXPECT_EQ(input(0).state, State::NoData);
    EXPECT_FALSE(input(0).data);
    PanelTestProject::setProperty(panel, "NoTray", "0");
    PanelTestProject::tick(panel);
    EXPECT_EQ(input(0).state, State::RepeatLast);

    // The record changes at the tick after the removal, and the label taken from the output pin
    // goes with it.
    project.project()->removeLink(link);
    PanelTestProject::tick(panel);
    EXPECT_EQ(input(0).state, State::Cleared);
    EXPECT_TRUE(input(0).label.isEmpty());
}

TEST_F(CurvesPanelTest, TheCursorIsSilentUntilSetThenReachesABlockAsARow)
{
    FilterElement* recorder = project.addRecorder("recorder");
    project.record(panel, "Cursor", recorder);
    // Neither passes alone nor a tick followed by a pass may deliver anything while no cursor has
    // been set.
    project.runPasses(2);
    EXPECT_EQ(PanelTestProject::readsBy(recorder), 0);
    PanelTestProject::tick(panel);
    project.runPass();
    EXPECT_EQ(PanelTestProject::readsBy(recorder), 0);

    curves().setCursor(12.5, -0.25);
    project.runPass();
    EXPECT_EQ(PanelTestProject::readsBy(recorder), 1);
    // One row of two columns, x before y.
    EXPECT_EQ(PanelTestProject::receivedBy(recorder), "1 2 12.5 -0.25");
}

} // namespace
} // namespace Bench
