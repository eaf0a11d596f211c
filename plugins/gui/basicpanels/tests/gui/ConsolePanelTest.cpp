// The Console panel fed by a real flow: its settings, the inputs that follow
// "PinNumber" with their links, what each tick takes and clears, the first
// row's label, and the "Clear" command.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/ConsolePanel.h"
#include "Bench/ConsoleWidgetView.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/Testing/Failure.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/PropertyTextForm.h"

#include <Poco/Exception.h>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Texts = std::vector<std::string>;

// The panel's timer is held, so its values change at the ticks, settings and commands a test
// issues itself. That makes the number of values taken per tick exact.
class ConsolePanelTest : public ::testing::Test
{
protected:
    ConsolePanelTest()
    {
        project.loadPanels("BasicPanels", "3.6.0-dev1");
        panel = project.addPanel("Console", "console");
        PanelTestProject::holdTimer(panel);
        console = dynamic_cast<ConsolePanel*>(panel->getInternalPanel());
    }

    // Adds a feeder and links it to the named input. The links are kept in the order of the calls,
    // so links.front() belongs to the first feeder made here.
    FilterElement* feeder(const QString& name, const QString& input)
    {
        FilterElement* block = project.addFeeder(name);
        links.push_back(project.feed(block, panel, input));
        return block;
    }

    // The shown values in their text form ("rows cols elements").
    Texts shown() const
    {
        Texts texts;
        for (const CvxMatrixXd& value : console->getValues())
        {
            std::string text;
            Weft::Core::PropertyTextForm<CvxMatrixXd>::write(value, text);
            texts.push_back(text);
        }
        return texts;
    }

    Texts inputs() const
    {
        Texts names;
        for (const RealInputPinElement* pin : panel->getInputPins())
            names.push_back(pin->getElementName().toStdString());
        return names;
    }

    PanelTestProject project{"ConsolePanelTest"};
    PanelElement* panel = nullptr;
    ConsolePanel* console = nullptr;
    std::vector<LinkElement*> links;
};

TEST_F(ConsolePanelTest, ANewConsoleHasOneInputAndItsDefaults)
{
    ASSERT_TRUE(console);
    const std::pair<const char*, const char*> settings[] = {
        {"RoundValue", "6"}, {"PinNumber", "1"},  {"AutoClear", "0"},
        {"AutoResize", "1"}, {"HeaderNames", ""}, {"RefreshRate", "50"},
    };
    for (const auto& s : settings)
        EXPECT_EQ(PanelTestProject::property(panel, s.first), s.second) << s.first;
    EXPECT_EQ(console->getSize(), QSize(80, 20));
    EXPECT_EQ(inputs(), (Texts{"input#1"}));
    // Even before any data there is one value per input; "0 0" is the text of a matrix with no
    // rows and no columns.
    EXPECT_EQ(shown(), (Texts{"0 0"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{""}));
}

TEST_F(ConsolePanelTest, InputsFollowThePinNumberWithTheirLinksValuesAndTexts)
{
    PanelTestProject::setProperty(panel, "PinNumber", "3");
    EXPECT_EQ(inputs(), (Texts{"input#1", "input#2", "input#3"}));
    FilterElement* first = feeder("First", "input#1");
    FilterElement* third = feeder("Third", "input#3");
    // "input#2" gets no feeder, so its place must stay empty between the two others. This shows
    // that values and texts are kept by input position and do not move up.
    PanelTestProject::queue(first, "1 1 1");
    PanelTestProject::queue(third, "1 1 3");
    project.runPass();
    PanelTestProject::tick(panel);
    EXPECT_EQ(shown(), (Texts{"1 1 1", "0 0", "1 1 3"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{"out (First)", "", "out (Third)"}));

    // Going from three inputs to one also removes the link into "input#3", which leaves one link
    // of two. The value and text of "input#1" must survive the change without another tick.
    PanelTestProject::setProperty(panel, "PinNumber", "1");
    EXPECT_EQ(inputs(), (Texts{"input#1"}));
    ASSERT_EQ(project.project()->getLinks().size(), 1);
    EXPECT_EQ(shown(), (Texts{"1 1 1"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{"out (First)"}));

    // The two numbers lie just outside the range of 1 to 10. A refused number throws and leaves
    // the former setting in place.
    for (const char* refused : {"0", "11"})
    {
        EXPECT_EQ(Testing::failureOf<Poco::RangeException>(
                      [&] { PanelTestProject::setProperty(panel, "PinNumber", refused); }),
                  std::string(refused) + " does not fit in [1;10], (step : 1)");
        EXPECT_EQ(PanelTestProject::property(panel, "PinNumber"), "1");
    }
}

TEST_F(ConsolePanelTest, EachTickTakesOneValuePerInputAndClearsWhatIsSilentOrUnlinked)
{
    PanelTestProject::setProperty(panel, "PinNumber", "2");
    FilterElement* source = feeder("Feeder", "input#1");
    // input#2 stays unlinked.
    PanelTestProject::setProperty(panel, "AutoClear", "0");
    // The semicolon separates two matrices, and the feeder sends one of them per pass. The buffer
    // is given room for 4 before the passes run, so that both values can wait in the input
    // together.
    PanelTestProject::queue(source, "1 1 1;1 1 2");
    panel->getInternal()->getInputPin("input#1").setBufferProperties(4, false);
    project.runPasses(2);

    struct Step
    {
        const char* autoClear;
        Texts shown;
    };
    // Two waiting values: one per tick; then silence.
    const Step steps[] = {
        {"0", {"1 1 1", "0 0"}},
        {"0", {"1 1 2", "0 0"}},
        {"0", {"1 1 2", "0 0"}},
        {"1", {"0 0", "0 0"}},
    };
    for (const Step& step : steps)
    {
        // AutoClear has no callback: the buffered values stay.
        PanelTestProject::setProperty(panel, "AutoClear", step.autoClear);
        PanelTestProject::tick(panel);
        EXPECT_EQ(shown(), step.shown) << step.autoClear;
    }
    // The label of the first input is cleared together with its value.
    EXPECT_EQ(console->getPinTexts(), (Texts{"", ""}));
}

TEST_F(ConsolePanelTest, AnUnlinkedInputShowsNothingAtTheNextTick)
{
    FilterElement* source = feeder("Feeder", "input#1");
    PanelTestProject::queue(source, "1 2 4 5");
    project.runPass();
    PanelTestProject::tick(panel);
    EXPECT_EQ(shown(), (Texts{"1 2 4 5"}));
    // AutoClear still has its default of "0" here, so the next tick empties the table because the
    // link is gone, not because the input is silent.
    project.project()->removeLink(links.front());
    PanelTestProject::tick(panel);
    EXPECT_EQ(shown(), (Texts{"0 0"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{""}));
}

TEST_F(ConsolePanelTest, AValueWithoutASourceKeepsTheLabel)
{
    FilterElement* source = project.addFeeder("Feeder");
    // Pushing a value straight in needs the typed pin. The cast is to a reference, so a pin of
    // another type throws std::bad_cast instead of giving a null pointer.
    auto& input = dynamic_cast<Weft::Core::InputPin<CvxMatrixXd>&>(
        panel->getInternal()->getInputPin("input#1"));
    PanelTestProject::feedPin(source, input);
    PanelTestProject::queue(source, "1 1 1");
    project.runPass();
    PanelTestProject::tick(panel);
    EXPECT_EQ(console->getPinTexts(), (Texts{"out (Feeder)"}));
    // The engine empties the buffer when a link goes; a value can still sit
    // there without a source when it was pushed straight in.
    source->getInternal()->getOutputPin("out").removeTarget(input, false);
    // The matrix must be given its 1 by 1 size before its element is written.
    Weft::Core::TimeStampedData<CvxMatrixXd> value;
    value.data.resize(1, 1);
    value.data(0, 0) = 2;
    value.time = 1.0;
    input.pushData(value);
    // A waiting value is shown even though the input has no source, unlike the unlinked input with
    // nothing waiting, which is emptied. With no source to name, the label from the earlier tick
    // stays.
    PanelTestProject::tick(panel);
    EXPECT_EQ(shown(), (Texts{"1 1 2"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{"out (Feeder)"}));
}

TEST_F(ConsolePanelTest, ClearEmptiesEveryTableAndDropsWaitingValues)
{
    FilterElement* source = feeder("Feeder", "input#1");
    PanelTestProject::queue(source, "1 1 1;1 1 2");
    project.runPass();
    PanelTestProject::tick(panel);
    // The first tick has taken the 1; this pass puts the 2 into the input, where it waits while
    // "Clear" runs.
    project.runPass();
    panel->getInternalPanel()->properties().get("Clear").set();
    EXPECT_EQ(shown(), (Texts{"0 0"}));
    // If "Clear" had emptied the tables alone, this tick would bring up "1 1 2".
    PanelTestProject::tick(panel);
    EXPECT_EQ(shown(), (Texts{"0 0"}));
    EXPECT_EQ(console->getPinTexts(), (Texts{""}));
}

TEST_F(ConsolePanelTest, SizeRequestsAreBoundedAndMoveThePanelOnlyWhereTheViewMay)
{
    std::unique_ptr<WidgetPanelView> made(console->createWidgetView());
    auto* view = dynamic_cast<ConsoleWidgetView*>(made.get());
    ASSERT_TRUE(view);
    // Hosted as on a slide, inside another widget: a window would add its frame.
    QWidget host;
    view->getWidget()->setParent(&host);
    struct Case
    {
        int modes;
        int width;
        int height;
        QSize widget;
        QSize panel;
    };
    // Requests are held between 80 and 2000 in width and between 20 and 2000 in height: 5000 by 10
    // becomes 2000 by 20, and 10 by 5000 becomes 80 by 2000. With modes 0 the widget still takes
    // the bounded size but the panel keeps 80 by 20; with 1 and 3 the panel follows.
    const Case cases[] = {
        {0, 5000, 10, {2000, 20}, {80, 20}},
        {1, 5000, 10, {2000, 20}, {2000, 20}},
        {3, 10, 5000, {80, 2000}, {80, 2000}},
        {3, 300, 60, {300, 60}, {300, 60}},
    };
    for (const Case& c : cases)
    {
        // The panel goes back to 80 by 20 each time, so a size left by the case before cannot pass
        // for the result of this one.
        console->resize(80, 20);
        view->setModes(c.modes);
        view->newSizeRequested(c.width, c.height);
        EXPECT_EQ(view->getWidget()->size(), c.widget) << c.width << "x" << c.height;
        EXPECT_EQ(console->getSize(), c.panel) << c.modes;
    }
    // A QWidget deletes its children when it is destroyed, and the host goes before the view,
    // which was declared earlier. The widget is therefore detached first and left to the view.
    view->getWidget()->setParent(nullptr);
}

} // namespace
} // namespace Bench
