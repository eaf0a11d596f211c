// The Script panel with the real Lua engine: which Value and Default its
// Type puts in the bag, what a reopened project rebuilds, when it ticks, and
// what the script gets from getValue, getCustom<name> and getInput, exactly
// and without running any text as code.
#include "ScriptPanelsFixture.h"

#include "Bench/ScriptHandOver.h"
#include "Bench/ScriptPanel.h"

#include "Util/Scripting/ScriptContext.h"
#include "Util/Scripting/ScriptFunction.h"

#include "Weft/Core/PropertyBag.h"

#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// The helpers reach the panel through the text form of its properties, and a script's effect is
// read from the lines it prints. Call add() first: it also fills elements, from which tests with
// an input take the PanelElement for linkedInput().
class ScriptPanelTest : public Testing::ScriptPanelsFixture
{
protected:
    // Goes straight to the project instead of through the fixture's addPanel(), so holdTimer() is
    // not applied and the panel's own timer can tick. Gives null when the internal panel is not a
    // ScriptPanel.
    ScriptPanel* add(const QString& name)
    {
        PanelElement* element = project.addPanel("Script", name);
        elements.push_back(element);
        return dynamic_cast<ScriptPanel*>(element->getInternalPanel());
    }

    static const Weft::Core::PropertyBag& bag(const ScriptPanel* panel)
    {
        return panel->properties();
    }

    // Gives the names in the order the bag enumerates them, which is also the order a project is
    // read back in; empty when Type is the last name.
    static Names namesAfterType(const ScriptPanel* panel)
    {
        Names names;
        bag(panel).enumerate(names);
        Names tail;
        bool after = false;
        for (const std::string& name : names)
        {
            if (after)
                tail.push_back(name);
            // Updated after the push, so that Type itself stays out of the tail.
            after = after || name == "Type";
        }
        return tail;
    }

    static std::string text(const ScriptPanel* panel, const std::string& name)
    {
        return bag(panel).get(name).serialize();
    }

    // Parses the text into the property and throws Poco::NoPermissionException when the property
    // is not writable at that moment.
    static void set(const ScriptPanel* panel, const std::string& name, const std::string& value)
    {
        bag(panel).get(name).deSerialize(value);
    }

    // Type travels as the number of its enumerator, so the text is that number in decimal.
    static void setType(const ScriptPanel* panel, ScriptPanel::InputType type)
    {
        set(panel, "Type", std::to_string(int(type)));
    }

    // Runs the script as Run does and returns what it printed.
    std::vector<std::string> run(const ScriptPanel* panel)
    {
        // Drops what earlier runs or ticks printed, so that the result holds the lines of this run
        // alone.
        takePrinted();
        panel->run();
        return takePrinted();
    }

    // In the order of the add() calls, so back() is the panel added last. The pointers are not
    // deleted here.
    std::vector<PanelElement*> elements;
};

TEST_F(ScriptPanelTest, NewPanelIsIdleWithTheBaseSettingsAndNoValue)
{
    ScriptPanel* panel = add("p");
    ASSERT_TRUE(panel);
    Names names;
    bag(panel).enumerate(names);
    // Comparing the last six names leaves those in front of them open, and needs a bag of at least
    // six. That the list ends with Type also shows that neither Value nor Default is registered
    // yet.
    const Names tail(names.end() - 6, names.end());
    EXPECT_EQ(tail, (Names{"Enabled", "RefreshRate", "Script", "Run", "Label", "Type"}));
    EXPECT_EQ(text(panel, "Enabled"), "0");
    EXPECT_EQ(text(panel, "Label"), "Description");
    EXPECT_EQ(text(panel, "Type"), "0");
    EXPECT_EQ(panel->getInputType(), ScriptPanel::None);
    // A fresh panel is not the same as one switched to None: here both timer settings are still
    // writable, while the next test expects them locked after a change to None. Restoring a saved
    // Enabled before Type depends on this.
    EXPECT_TRUE(bag(panel).get("Enabled").isWritable());
    EXPECT_TRUE(bag(panel).get("RefreshRate").isWritable());
}

TEST_F(ScriptPanelTest, TypeChoosesTheRegisteredPairAndInitialisesItsValue)
{
    ScriptPanel* panel = add("p");
    const ScriptPanelValues& values = panel->values();
    // Value and default start out different, so equal texts after the type change prove that the
    // default was copied: 7 must become 2.5, and the 9 below must become 3.
    values.real.defaultValue.set(2.5);
    values.real.value.set(7.0);
    values.integer.defaultValue.set(3);
    values.integer.value.set(9);
    values.boolean.defaultValue.set(true);
    values.boolean.value.set(false);
    values.string.defaultValue.set("d");
    // String is the exception: its Value is expected to stay "kept" while Default reads "d".
    values.string.value.set("kept");
    // The text is the selected index followed by the quoted entries, here index 1, which is "b".
    // The Value takes over the entries as well as the index.
    values.enumeration.defaultValue.deSerialize("1 \"a\" \"b\"");
    values.enumeration.value.set(0);
    // This default does not survive the choice of Matrix: both texts must read "1 1 1", which is
    // one row, one column and the element 1.
    values.matrix.defaultValue.set(CvxMatrixXd::Constant(2, 2, 5.0));

    struct Case
    {
        ScriptPanel::InputType type;
        Names names;       // after Type, in order
        const char* value; // text of Value, when registered
        const char* defaults;
        bool timerSettings; // Enabled and RefreshRate writable
    };
    // One panel goes through all rows, so a change must also remove the pair the row before it
    // left: Timer comes right after Matrix and must show no names. None after Timer likewise
    // checks that the timer settings are locked again.
    const Case cases[] = {
        {ScriptPanel::Double, {"Value", "Default"}, "2.5", "2.5", false},
        {ScriptPanel::Integer, {"Value", "Default"}, "3", "3", false},
        {ScriptPanel::Boolean, {"Value", "Default"}, "1", "1", false},
        {ScriptPanel::String, {"Value", "Default"}, "kept", "d", false},
        {ScriptPanel::Enumeration, {"Value", "Default"}, "1 \"a\" \"b\"", "1 \"a\" \"b\"", false},
        {ScriptPanel::Matrix, {"Value", "Default"}, "1 1 1", "1 1 1", false},
        {ScriptPanel::Timer, {}, nullptr, nullptr, true},
        {ScriptPanel::Button, {}, nullptr, nullptr, false},
        {ScriptPanel::None, {}, nullptr, nullptr, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        setType(panel, c.type);
        EXPECT_EQ(namesAfterType(panel), c.names);
        if (c.value)
        {
            EXPECT_EQ(text(panel, "Value"), c.value);
            EXPECT_EQ(text(panel, "Default"), c.defaults);
            // Default is what a project stores; Value is left out and has to be derived again on
            // loading.
            EXPECT_FALSE(bag(panel).get("Value").isSerializable());
            EXPECT_TRUE(bag(panel).get("Default").isSerializable());
        }
        // Holds for Timer too: a type change leaves the panel idle even where Enabled can be set.
        EXPECT_EQ(text(panel, "Enabled"), "0");
        EXPECT_EQ(bag(panel).get("Enabled").isWritable(), c.timerSettings);
        EXPECT_EQ(bag(panel).get("RefreshRate").isWritable(), c.timerSettings);
    }
}

TEST_F(ScriptPanelTest, ReopenedProjectRebuildsTheValueFromTheSavedDefault)
{
    struct Case
    {
        ScriptPanel::InputType type;
        const char* defaults;
    };
    const Case cases[] = {
        {ScriptPanel::Double, "-0.125"},
        {ScriptPanel::Integer, "42"},
        {ScriptPanel::Boolean, "1"},
        {ScriptPanel::String, "hello \"you\""},
        {ScriptPanel::Enumeration, "2 \"x\" \"y\" \"z\\\\\""},
        {ScriptPanel::Matrix, "2 2 1 2 3 4"},
    };
    // Numbers the panels, so that each pair gets names of its own.
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        ++made;
        ScriptPanel* saved = add("saved" + QString::number(made));
        // Type has to come first, because it is what registers the Default set next.
        setType(saved, c.type);
        set(saved, "Default", c.defaults);

        // What a project stores, read back in the same order.
        Names names;
        // Type is enumerated before Default, so the reopened panel has registered the right
        // Default by the time the loop gets to it. For Matrix the order matters twice, since
        // choosing the type resets the default to 1x1.
        bag(saved).enumerate(names);
        ScriptPanel* reopened = add("reopened" + QString::number(made));
        for (const std::string& name : names)
            if (bag(saved).get(name).isSerializable() && bag(saved).get(name).isWritable() &&
                name != "Enabled" && name != "RefreshRate")
                set(reopened, name, text(saved, name));
        EXPECT_EQ(text(reopened, "Type"), std::to_string(int(c.type)));
        EXPECT_EQ(text(reopened, "Default"), text(saved, "Default"));
        // Compared with the saved Default, not the saved Value: setting Default also sets Value,
        // and that is the one way the value comes back here.
        EXPECT_EQ(text(reopened, "Value"), text(saved, "Default"));
    }
}

// Enabled comes before Type in the saved order: a panel saved ticking comes
// back idle.
TEST_F(ScriptPanelTest, ReopenedTimerPanelComesBackDisabled)
{
    ScriptPanel* saved = add("saved");
    setType(saved, ScriptPanel::Timer);
    set(saved, "Enabled", "1");
    // Enabled can be set on this panel because it is new and its type has not been changed yet.
    // The Type that follows puts it back to 0.
    ScriptPanel* reopened = add("reopened");
    set(reopened, "Enabled", text(saved, "Enabled"));
    set(reopened, "Type", text(saved, "Type"));
    EXPECT_EQ(text(reopened, "Enabled"), "0");
    // Idle but not locked, so the timer can be switched on again.
    EXPECT_TRUE(bag(reopened).get("Enabled").isWritable());
}

TEST_F(ScriptPanelTest, TicksOnlyInTimerModeWhileEnabled)
{
    ScriptPanel* panel = add("p");
    set(panel, "Script", "_G.ticks = (_G.ticks or 0) + 1\nprint(_G.ticks)");
    set(panel, "RefreshRate", "5");
    // Waiting keeps the event loop running, so a timer that was wrongly active would get to print.
    // The panel is still of type None here.
    QTest::qWait(60);
    EXPECT_TRUE(takePrinted().empty());

    setType(panel, ScriptPanel::Timer);
    QTest::qWait(60);
    EXPECT_TRUE(takePrinted().empty()) << "Enabled is false after the change";

    set(panel, "Enabled", "1");
    // Returns as soon as three lines are there and gives up after ten seconds. The lines are
    // looked at without being taken, so the count can build up; three of them show that the tick
    // repeats.
    EXPECT_TRUE(QTest::qWaitFor([this] { return printed->lines.size() >= 3; }, 10000))
        << lastError();

    // Outside Timer mode Enabled false stops the tick and cannot be set.
    setType(panel, ScriptPanel::Double);
    // Taken after the type change, to drop ticks from before it. A line that appears during the
    // next wait would come from a timer that is still running.
    takePrinted();
    QTest::qWait(60);
    EXPECT_TRUE(takePrinted().empty());
    EXPECT_THROW(set(panel, "Enabled", "1"), Poco::NoPermissionException);
}

TEST_F(ScriptPanelTest, FailingScriptDisablesTheTimer)
{
    ScriptPanel* panel = add("p");
    setType(panel, ScriptPanel::Timer);
    set(panel, "Script", "error('broken')");
    set(panel, "Enabled", "1");
    // Ticks by hand, so the failure has happened when the next line reads Enabled, with no waiting
    // for the timer.
    PanelTestProject::tick(project.project()->getPanel("p"));
    EXPECT_EQ(text(panel, "Enabled"), "0");
    // Stops the test when no error arrived, because back() on an empty vector is undefined.
    ASSERT_FALSE(listener.errors.empty());
    EXPECT_NE(listener.errors.back().find("Script panel p"), std::string::npos) << lastError();
}

// Prints four fields parted by '|': getValue, getCustom, getInput and the getInput that carries
// the panel's identifier. Userdata is taken to be a matrix and shown as size and first element, so
// a 2x3 matrix starting with 5 gives "2x3:5"; nil gives "nil:nil". Seventeen significant digits
// are enough to tell any two doubles apart.
const char* const ShowAll =
    "local function show(v)\n"
    "    if type(v) == 'number' then return string.format('%.17g', v) end\n"
    "    if type(v) == 'userdata' then\n"
    "        return v:rows() .. 'x' .. v:cols() .. ':' .. string.format('%.17g', v:get(0, 0))\n"
    "    end\n"
    "    return type(v) .. ':' .. tostring(v)\n"
    "end\n"
    "print(show(getValue()) .. '|' .. show(getCustom%1()) .. '|' .. show(getInput()) .. "
    "'|' .. show(getInput%1()))\n";

// A single arg() call replaces both places marked %1 and leaves '%.17g' alone, because a place
// marker needs a digit right after the percent sign. The identifier must be the one the panel
// derives from its name, else the script calls a function that does not exist.
std::string showAll(const std::string& identifier)
{
    return QString(ShowAll).arg(QString::fromStdString(identifier)).toStdString();
}

TEST_F(ScriptPanelTest, PreludeHandsTheValueOfEachTypeOver)
{
    ScriptPanel* panel = add("p");
    set(panel, "Script", showAll("p"));
    struct Case
    {
        ScriptPanel::InputType type;
        const char* defaults; // set as Default, so also the Value
        const char* printed;
    };
    // No input is linked, so the last two fields are nil throughout. For an Enumeration getValue
    // gives the index and getCustom the entry's text: index 1 of "one" and "two "2"" prints 1 and
    // the second text, while index 3 without entries has no text and gives nil. The quotes and the
    // backslash of the String row must arrive unchanged.
    const Case cases[] = {
        {ScriptPanel::None, nullptr, "nil:nil|nil:nil|nil:nil|nil:nil"},
        {ScriptPanel::Button, nullptr, "nil:nil|nil:nil|nil:nil|nil:nil"},
        {ScriptPanel::Timer, nullptr, "nil:nil|nil:nil|nil:nil|nil:nil"},
        {ScriptPanel::String, "a\"b\\", "string:a\"b\\|string:a\"b\\|nil:nil|nil:nil"},
        {ScriptPanel::Double, "1234567.89",
         "1234567.8899999999|1234567.8899999999|nil:nil|nil:nil"},
        {ScriptPanel::Integer, "-17", "-17|-17|nil:nil|nil:nil"},
        {ScriptPanel::Boolean, "1", "boolean:true|boolean:true|nil:nil|nil:nil"},
        {ScriptPanel::Enumeration, "1 \"one\" \"two \\\"2\\\"\"",
         "1|string:two \"2\"|nil:nil|nil:nil"},
        {ScriptPanel::Enumeration, "3", "3|nil:nil|nil:nil|nil:nil"},
        {ScriptPanel::Matrix, "2 3 0.1 2 3 4 5 6",
         "2x3:0.10000000000000001|2x3:0.10000000000000001|nil:nil|nil:nil"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        setType(panel, c.type);
        // The types without a registered Default have null here, as there is nothing to set.
        if (c.defaults)
            set(panel, "Default", c.defaults);
        // Comparing with a list of one line also catches a script that ran twice or not at all.
        EXPECT_EQ(run(panel), Names{c.printed}) << lastError();
    }
    EXPECT_TRUE(listener.errors.empty()) << lastError();
}

TEST_F(ScriptPanelTest, NumbersReachTheScriptBitForBit)
{
    ScriptPanel* panel = add("p");
    set(panel, "Script", showAll("p"));
    // Values that a detour through short decimal text would change or lose: 0.1 + 0.2 is
    // 0.30000000000000004, which six digits would turn into 0.3, and NaN and the infinities have
    // no Lua number literal.
    const double numbers[] = {1234567.89,
                              1e-300,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              0.1 + 0.2};
    auto& input = linkedInput<CvxMatrixXd>(elements.back(), "input#1");
    for (double number : numbers)
    {
        const std::string exact = Testing::exactText(number);
        SCOPED_TRACE(exact);
        setType(panel, ScriptPanel::Double);
        // Set as a double and not through Default's text, so no parsing on the test's side can
        // alter the number.
        panel->values().real.value.set(number);
        EXPECT_EQ(run(panel), Names{exact + "|" + exact + "|nil:nil|nil:nil"}) << lastError();

        setType(panel, ScriptPanel::Matrix);
        // One row and two columns, so that swapped dimensions would show.
        panel->values().matrix.value.set(CvxMatrixXd::Constant(1, 2, number));
        EXPECT_EQ(run(panel), Names{"1x2:" + exact + "|1x2:" + exact + "|nil:nil|nil:nil"})
            << lastError();

        // None makes the first two fields nil, so the number can only have come from the input.
        setType(panel, ScriptPanel::None);
        // The input holds a 2x1 matrix, yet the script is expected to get its first element as a
        // plain number, not a matrix.
        push(input, CvxMatrixXd::Constant(2, 1, number));
        EXPECT_EQ(run(panel), Names{"nil:nil|nil:nil|" + exact + "|" + exact}) << lastError();
    }
}

TEST_F(ScriptPanelTest, EachRunTakesOneInputValueAndAnEmptyOneGivesNil)
{
    ScriptPanel* panel = add("p");
    set(panel, "Script", showAll("p"));
    auto& input = linkedInput<CvxMatrixXd>(elements.back(), "input#1");
    // Makes room for the four values pushed below before the first run takes one.
    input.setBufferProperties(4, false);
    push(input, CvxMatrixXd::Constant(1, 1, 1.0));
    push(input, CvxMatrixXd(0, 3));
    push(input, CvxMatrixXd(3, 0));
    push(input, CvxMatrixXd::Constant(1, 1, 4.0));
    // Five runs for four values: 1, then nil for the 0x3 and for the 3x0 matrix, then 4, then nil
    // because nothing is left. An empty matrix uses up a run of its own. Both getters show the
    // same value, so calling the second one does not take another from the buffer.
    const char* const inputs[] = {"1", "nil:nil", "nil:nil", "4", "nil:nil"};
    for (const char* expected : inputs)
        EXPECT_EQ(run(panel), Names{std::string("nil:nil|nil:nil|") + expected + "|" + expected})
            << lastError();
}

TEST_F(ScriptPanelTest, NamesBecomeIdentifiersOfTheGetters)
{
    struct Case
    {
        const char* name;
        const char* identifier;
    };
    // Spaces become underscores, an empty name becomes a single underscore, and a leading digit is
    // replaced rather than prefixed: "2x" gives "_x", not "_2x".
    const Case cases[] = {{"my panel 2", "my_panel_2"}, {"", "_"}, {"2x", "_x"}};
    int made = 0;
    for (const Case& c : cases)
    {
        ScriptPanel* panel = add("panel" + QString::number(++made));
        ASSERT_TRUE(panel) << c.name;
        // The panel is created under a unique name and renamed before it runs, so the getters must
        // follow the current name.
        panel->setName(c.name);
        set(panel, "Script", showAll(c.identifier));
        setType(panel, ScriptPanel::Integer);
        set(panel, "Default", "5");
        EXPECT_EQ(run(panel), Names{"5|5|nil:nil|nil:nil"}) << c.name << ": " << lastError();
    }
}

} // namespace
} // namespace Bench

namespace Bench
{
namespace
{

// The script would run on stale values: it is not called when the prelude
// or the hand-over fails, and the failure reaches the listener.
TEST_F(ScriptPanelTest, ScriptIsNotCalledWhenTheHandOverFails)
{
    // No panel takes part: the hand-over is run directly, and all cases share this context and the
    // script parsed once below.
    Util::Scripting::ScriptContext context;
    Util::Scripting::ScriptFunction script;
    script.parse("print('ran')", "lua");
    struct Case
    {
        // The prelude's source text, then the name of the function in it that receives the values.
        ScriptHandOver handOver;
        std::vector<Util::Scripting::ScriptValue> values;
    };
    // Three ways to fail before the script: a prelude that does not parse, a receiver that raises
    // an error when given its value, and a prelude that runs but defines no function of the
    // receiver's name.
    const Case cases[] = {
        {{"function broken(", "broken"}, {}},
        {{"function failing(v) error('refused') end", "failing"},
         {Util::Scripting::ScriptValue(1)}},
        {{"x = 1", "missing"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handOver.receiver);
        // Cleared for each case, so that the count below means exactly one report per failure.
        listener.errors.clear();
        takePrinted();
        EXPECT_FALSE(c.handOver.run(context, "hand-over", c.values, script));
        EXPECT_TRUE(takePrinted().empty());
        EXPECT_EQ(listener.errors.size(), 1u) << lastError();
    }
    // The counterpart: the same script in the same context does print once the hand-over works. So
    // the silence above comes from the script being skipped, and the three failures left the
    // context usable.
    const ScriptHandOver working{"function working(v) value = v end", "working"};
    takePrinted();
    EXPECT_TRUE(working.run(context, "hand-over", {Util::Scripting::ScriptValue(1)}, script))
        << lastError();
    EXPECT_EQ(takePrinted(), Names{"ran"});
}

} // namespace
} // namespace Bench
