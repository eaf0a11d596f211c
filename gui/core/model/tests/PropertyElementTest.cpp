// Property elements with and without an engine property: reading, setting
// with its events, restoring without them, and visibility from help.
#include "Bench/PropertyElement.h"
#include "Bench/ElementEvents.h"
#include "Bench/Testing/TestElement.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"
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

class PropertyElementTest : public ::testing::Test
{
protected:
    PropertyElementTest()
    {
        gain.set(2);
        block.setPropertyBag(&bag);
        block.synchronizeProperties();
    }

    PropertyElement& element(const char* name) { return block.getProperty(name); }

    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> gain{"gain", &bag};
    Weft::Core::ValueProperty<int> locked{"locked", &bag};
    Weft::Core::CommandProperty reset{"reset", &bag};
    TestElement block{"block"};
};

TEST_F(PropertyElementTest, SetAnnouncesOnlyARealChangeOfTheEngineValue)
{
    PropertyEventLog events(&block);

    element("gain").set("2");
    element("gain").set("7");

    EXPECT_EQ(gain.get(), 7);
    EXPECT_EQ(element("gain").get(), "7");
    EXPECT_EQ(events.log, EventLog{"gain was 2"});
}

TEST_F(PropertyElementTest, RefusedTextIsPassedOnWithoutAnEventWhenNothingChanged)
{
    PropertyEventLog events(&block);

    EXPECT_ANY_THROW(element("gain").set("not a number"));

    EXPECT_EQ(gain.get(), 2);
    EXPECT_TRUE(events.log.empty());
}

TEST_F(PropertyElementTest, ReadOnlyPropertyIgnoresSetAndRestore)
{
    locked.set(4);
    locked.setWritable(false);
    PropertyEventLog events(&block);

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
    element("gain").updateEvent();
    EXPECT_EQ(events.log, EventLog{"gain"});
}

TEST_F(PropertyElementTest, ValueOnlyElementAnnouncesEverySet)
{
    auto* plain = new PropertyElement(&block, "label", "x");
    block.notifyChildAdded(plain);
    PropertyEventLog events(&block);

    plain->set("x");
    plain->set("y");
    plain->restore("z");

    EXPECT_EQ(plain->get(), "z");
    EXPECT_FALSE(plain->isEnabled());
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(plain->isSerializable());
    const EventLog expected = {"label was x", "label was x"};
    EXPECT_EQ(events.log, expected);
    block.removeProperty(plain);
}

TEST_F(PropertyElementTest, SetAndRestoreTable)
{
    Weft::Core::ValueProperty<int> transient{"transient", &bag};
    transient.setSerializable(false);
    locked.setWritable(false);
    block.synchronizeProperties();
    auto* plain = new PropertyElement(&block, "label", "x");
    block.notifyChildAdded(plain);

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
        PropertyEventLog events(&block);
        // The value-only element is a child outside the engine-backed list.
        PropertyElement& property =
            std::string(c.property) == "label" ? *plain : element(c.property);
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
            error = e.displayText();
        }
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(property.get(), c.valueText);
        EXPECT_EQ(events.log, c.events);
    }
    block.removeProperty(plain);
}

TEST_F(PropertyElementTest, CommandKeepsNoValueText)
{
    EXPECT_TRUE(element("reset").isEnabled());
    EXPECT_EQ(element("reset").getInternal(), &reset);
}

TEST(PropertyElementVisibilityTest, HiddenEntryReadAsBoolean)
{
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
    block.setHelp("properties.property[@dynamicname=hidden].hidden", "true");
    block.setHelp("properties.property[@dynamicname=shown].hidden", "false");
    block.setPropertyBag(&bag);
    block.synchronizeProperties();

    EXPECT_TRUE(block.getProperty("shown").isVisible());
    EXPECT_FALSE(block.getProperty("hidden").isVisible());
}

} // namespace
} // namespace Bench
