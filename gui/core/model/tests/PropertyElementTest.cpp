// Property elements with and without an engine property: reading, setting
// with its events (as text or typed), restoring without them, and
// visibility from help.
#include "Bench/PropertyElement.h"
#include "Bench/ElementEvents.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::EventLog;
using Testing::PropertyEventLog;
using Testing::TestElement;

// Tests how a property element passes reads and writes on to its engine property, and which events
// its owner sends out. The engine properties sit in a bag given to the test element, and
// synchronizeProperties() makes an element for each of them, so it has to run again when a test
// adds to the bag. Writes go through set(), restore() or the typed setValueChecked(); the tests
// then compare the engine value, the shown text and the event log. In the log, "gain was 2" gives
// the previous value.
class PropertyElementTest : public ::testing::Test
{
protected:
    PropertyElementTest()
    {
        // This is the starting value that the expected events and texts build on.
        gain.set(2);
        block.setPropertyBag(&bag);
        block.synchronizeProperties();
    }

    PropertyElement& element(const char* name) { return block.getProperty(name); }

    // Tables over every kind: "locked" read-only, and "label" a value-only
    // child outside the engine-backed list.
    void prepareTable()
    {
        locked.setWritable(false);
        // Also creates elements for properties that a test added to the bag after the fixture was
        // constructed, such as "transient" and "count".
        block.synchronizeProperties();
        // Made by hand and announced to the block; each test that does so removes it again with
        // removeProperty().
        plain = new PropertyElement(&block, "label", "x");
        block.notifyChildAdded(plain);
    }
    PropertyElement& tableElement(const char* name)
    {
        return std::string(name) == "label" ? *plain : element(name);
    }

    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<int> locked{"locked", &bag};
    Weft::Core::CommandProperty reset{"reset", &bag};
    TestElement block{"block"};
    // Null until prepareTable() has run, so tableElement("label") must not be called earlier.
    PropertyElement* plain = nullptr;
};

TEST_F(PropertyElementTest, SetAnnouncesOnlyARealChangeOfTheEngineValue)
{
    PropertyEventLog events(&block);

    // Equal to the current value, so it leaves no event; the single entry expected below comes
    // from "7".
    element("gain").set("2");
    element("gain").set("7");

    EXPECT_EQ(gain.get(), 7);
    EXPECT_EQ(element("gain").get(), "7");
    EXPECT_EQ(events.log, EventLog{"gain was 2"});
}

TEST_F(PropertyElementTest, RefusedTextIsPassedOnWithoutAnEventWhenNothingChanged)
{
    PropertyEventLog events(&block);

    // Any exception will do here; the table in SetAndRestoreTable pins its text.
    EXPECT_ANY_THROW(element("gain").set("not a number"));

    EXPECT_EQ(gain.get(), 2);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PropertyElementTest, ReadOnlyPropertyIgnoresSetAndRestore)
{
    locked.set(4);
    locked.setWritable(false);
    PropertyEventLog events(&block);

    // Both calls return quietly: a read-only property neither changes nor throws.
    element("locked").set("9");
    element("locked").restore("9");

    EXPECT_EQ(locked.get(), 4);
    EXPECT_FALSE(element("locked").isWritable());
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PropertyElementTest, RestoreWritesWithoutAnEvent)
{
    PropertyEventLog events(&block);
    element("gain").restore("11");
    EXPECT_EQ(gain.get(), 11);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PropertyElementTest, UpdateEventCarriesNoPreviousValue)
{
    PropertyEventLog events(&block);
    // Announces the property without a change, so the entry is the bare name with no "was" part.
    element("gain").updateEvent();
    EXPECT_EQ(events.log, EventLog{"gain"});
}

TEST_F(PropertyElementTest, ValueOnlyElementAnnouncesEverySet)
{
    auto* plain = new PropertyElement(&block, "label", "x");
    block.notifyChildAdded(plain);
    PropertyEventLog events(&block);

    // With no engine value to compare against, setting the same text still sends an event.
    plain->set("x");
    plain->set("y");
    plain->restore("z");

    EXPECT_EQ(plain->get(), "z");
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(plain->isSerializable());
    // The first entry comes from setting "x" over "x", the second from "y" over "x". restore()
    // adds none.
    const EventLog expected = {"label was x", "label was x"};
    EXPECT_EQ(events.log, expected);
    block.removeProperty(plain);
}

TEST_F(PropertyElementTest, SetAndRestoreTable)
{
    // Joins the bag before prepareTable() synchronizes, otherwise there would be no element to
    // look up.
    Weft::Core::ValueProperty<int> transient{"transient", &bag};
    transient.setSerializable(false);
    prepareTable();

    // The rows run in order on the same elements, so each starts from the value left before: gain
    // goes 2, 3, 4 and stays 4 after "four". A read-only property is skipped silently, but one
    // that is not serializable throws for set and restore alike.
    const struct
    {
        const char* property;
        bool restore;
        const char* text;
        const char* error;     // empty: no exception
        const char* valueText; // get() afterwards
        EventLog events;
    } cases[] = {
        {"label", false, "x", "", "x", {"label was x"}},
        {"label", true, "y", "", "y", {}},
        {"gain", false, "2", "", "2", {}},
        {"gain", false, "3", "", "3", {"gain was 2"}},
        {"gain", true, "4", "", "4", {}},
        {"gain", false, "four", "Bad data format", "4", {}},
        {"locked", false, "1", "", "0", {}},
        {"locked", true, "1", "", "0", {}},
        {"transient",
         false,
         "1",
         "Illegal state: The property 'transient' is not serializable!",
         "0",
         {}},
        {"transient",
         true,
         "1",
         "Illegal state: The property 'transient' is not serializable!",
         "0",
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.property) + (c.restore ? " restore " : " set ") + c.text);
        // A new log for each row, so it holds the events of that row alone.
        PropertyEventLog events(&block);
        PropertyElement& property = tableElement(c.property);
        std::string error;
        try
        {
            if (c.restore)
                property.restore(c.text);
            else
                property.set(c.text);
        }
        catch (const Poco::Exception& e)
        {
            // displayText() puts the exception's name before its message, which is why expected
            // errors start with "Illegal state:".
            error = e.displayText();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(property.get(), c.valueText);
        EXPECT_EQ(events.log, c.events);
    }
    block.removeProperty(plain);
}

// Stores every count, then refuses those above 5, as a block whose pins
// cannot follow does.
struct CountLimit
{
    const Weft::Core::ValueProperty<int>* count;
    void onChange()
    {
        // Runs when the new value is already stored, so throwing reports a refusal but does not
        // take the value back.
        if (count->get() > 5)
            throw Poco::InvalidArgumentException("at most 5");
    }
};

TEST_F(PropertyElementTest, CheckedIntegerAccessTable)
{
    Weft::Core::RangeProperty<int> count{"count", &bag};
    count.setMinimum(0);
    count.setMaximum(10);
    count.set(2);
    CountLimit limit{&count};
    // Attached after the first set(). Its limit of 5 lies inside the range 0 to 10, which
    // separates two failures: 11 is refused by the range before it is stored, 7 by the callback
    // afterwards.
    count.setCallback(Weft::Core::AbstractProperty::ChangeCallback(&limit, &CountLimit::onChange));
    locked.set(4);
    prepareTable();

    // The order matters: 3 is stored, the second 3 changes nothing, 11 leaves 3, and 7 stays
    // although it fails. The last two rows fail on reading as well, as "label" has no engine
    // property and "reset" holds no integer.
    const struct
    {
        const char* property;
        int value;
        const char* error; // empty: no exception
        const char* read;  // getValueChecked afterwards, or its error
        EventLog events;
    } cases[] = {
        {"count", 3, "", "3", {"count was 2"}},
        {"count", 3, "", "3", {}},
        {"count", 11, "Out of range: 11 does not fit in [0;10], (step : 0)", "3", {}},
        // Stored before the refusal: observers hear of it with the failure.
        {"count", 7, "Invalid argument: at most 5", "7", {"count was 3 failed: Invalid argument"}},
        {"locked", 9, "", "4", {}},
        {"label",
         1,
         "Illegal state: Cannot set property 'label' (not enabled)",
         "Illegal state: Cannot get property 'label' (not enabled)",
         {}},
        {"reset",
         1,
         "Bad cast exception: The property 'reset' does not hold a value of that type",
         "Bad cast exception: The property 'reset' does not hold a value of that type",
         {}},
    };
    // Turns a call into its error text, empty on success. It catches Poco exceptions; another kind
    // escapes and fails the test.
    const auto failureOf = [](auto&& call) -> std::string
    {
        try
        {
            call();
        }
        catch (const Poco::Exception& e)
        {
            return e.displayText();
        }
        return std::string();
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.property) + " = " + std::to_string(c.value));
        PropertyEventLog events(&block);
        PropertyElement& property = tableElement(c.property);
        EXPECT_EQ(failureOf([&] { property.setValueChecked(c.value); }), c.error);
        std::string read;
        const std::string readError =
            failureOf([&] { read = std::to_string(property.getValueChecked<int>()); });
        // The table's one column serves both outcomes: the value if reading worked, otherwise the
        // error.
        EXPECT_EQ(readError.empty() ? read : readError, c.read);
        EXPECT_EQ(events.log, c.events);
    }
    // The shown text follows the engine, also after a refusal.
    EXPECT_EQ(element("count").get(), "7");
    block.removeProperty(plain);
}

TEST_F(PropertyElementTest, CommandKeepsNoValueText)
{
    EXPECT_TRUE(element("reset").isEnabled());
    // The element hands out the engine's own command object, not a copy.
    EXPECT_EQ(element("reset").getInternal(), &reset);
}

TEST(PropertyElementVisibilityTest, HiddenEntryReadAsBoolean)
{
    // The text is the "hidden" entry and the flag is the visibility, so they are opposites: "true"
    // and "1" hide, while an empty entry leaves the property visible.
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"true", false}, {"false", true}, {"1", false}, {"0", true}};
    for (const auto& c : cases)
        EXPECT_EQ(PropertyElement::isVisible(c.first), c.second) << c.first;
}

TEST(PropertyElementVisibilityTest, OwnersHelpHidesAProperty)
{
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> shown("shown", &bag), hidden("hidden", &bag);
    TestElement block("block");
    // The key selects the property by its name inside the owner's help; the entries are in place
    // before the elements are made.
    block.setHelp("properties.property[@dynamicname=hidden].hidden", "true");
    block.setHelp("properties.property[@dynamicname=shown].hidden", "false");
    block.setPropertyBag(&bag);
    block.synchronizeProperties();

    EXPECT_TRUE(block.getProperty("shown").isVisible());
    EXPECT_FALSE(block.getProperty("hidden").isVisible());
}

} // namespace
} // namespace Bench
