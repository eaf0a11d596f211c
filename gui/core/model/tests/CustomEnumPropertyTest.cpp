// The user-editable enumeration: its text form (escaping, what the reader
// keeps when it fails), the notifications a read raises, and the visitor
// cases that the property editor and the variant reader rely on.
#include "QtUtil/CustomEnumProperty.h"
#include "QtUtil/PropertyToVariantVisitor.h"

#include "Weft/Core/AbstractCallback.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QtUtil
{
namespace
{

using Items = std::vector<std::string>;

template <class F> std::string displayTextOf(F call)
{
    try
    {
        call();
    }
    catch (const Poco::Exception& error)
    {
        return error.displayText();
    }
    return "(no failure)";
}

struct ItemsCounter
{
    void onItems() { ++calls; }
    void onIndex() { ++indexCalls; }
    int calls = 0;
    int indexCalls = 0;
};

TEST(CustomEnumPropertyTest, TextFormReadsBackToTheSameItemsAndIndex)
{
    struct Case
    {
        const char* text;
        Items items;
        unsigned index;
        const char* written; // null: the text itself
    };
    const Case cases[] = {
        {"1 \"item 1\" \"item 2\"", {"item 1", "item 2"}, 1, nullptr},
        {"0 \"say \\\"hi\\\"\"", {"say \"hi\""}, 0, nullptr},
        // Backslashes are escaped too, so an item may end with one.
        {"0 \"C:\\\\dir\\\\\" \"x\"", {"C:\\dir\\", "x"}, 0, nullptr},
        // A lone backslash before another character stays as it was.
        {"0 \"a\\b\"", {"a\\b"}, 0, "0 \"a\\\\b\""},
        {"0 \"\"", {""}, 0, nullptr},
        {"2", {}, 2, nullptr},
        {"1,000", {}, 1000, "1000"},
    };
    for (const Case& c : cases)
    {
        CustomEnumProperty property("Value");
        property.deSerialize(c.text);
        EXPECT_EQ(property.getChoices(), c.items) << c.text;
        EXPECT_EQ(property.get(), c.index) << c.text;
        EXPECT_EQ(property.serialize(), c.written ? c.written : c.text);

        CustomEnumProperty copy("Value");
        copy.deSerialize(property.serialize());
        EXPECT_EQ(copy.getChoices(), c.items) << c.text;
        EXPECT_EQ(copy.get(), c.index) << c.text;
    }
}

TEST(CustomEnumPropertyTest, FailedReadsKeepTheItemsAlreadyReplaced)
{
    struct Case
    {
        const char* text;
        const char* failure; // display text
        Items items;         // left after the failure
    };
    const Case cases[] = {
        {"x \"a\" \"b\"", "Syntax error: Not a valid integer: x", {"a", "b"}},
        {"", "Out of range: No index in the text of 'Value'", {}},
        {"2 \"a\" \"b\"", "Out of range", {"a", "b"}},
        {"-1 \"a\"", "Out of range: Negative index in the text of 'Value'", {"a"}},
    };
    for (const Case& c : cases)
    {
        CustomEnumProperty property("Value");
        property.deSerialize("1 \"old\" \"older\"");
        EXPECT_EQ(displayTextOf([&] { property.deSerialize(c.text); }), c.failure) << c.text;
        EXPECT_EQ(property.getChoices(), c.items) << c.text;
        EXPECT_EQ(property.get(), 0u) << c.text;
    }
}

TEST(CustomEnumPropertyTest, ReadAnnouncesTheClearingAndEachItemThenTheIndex)
{
    Weft::Core::PropertyBag bag;
    CustomEnumProperty property("Value", &bag);
    ItemsCounter counter;
    property.setEnumChangedCallback(
        std::make_unique<Weft::Core::Callback<ItemsCounter>>(&counter, &ItemsCounter::onItems));
    property.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(&counter, &ItemsCounter::onIndex));

    property.deSerialize("1 \"a\" \"b\" \"c\"");
    EXPECT_EQ(counter.calls, 4);
    EXPECT_EQ(counter.indexCalls, 1);
    EXPECT_EQ(property.get(), 1u);

    // A set within the items passes; past them it fails and keeps the index.
    property.set(2);
    EXPECT_EQ(displayTextOf([&] { property.set(3); }), "Out of range");
    EXPECT_EQ(property.get(), 2u);
}

TEST(CustomEnumPropertyTest, VariantIsTheWholeTextForm)
{
    CustomEnumProperty property("Value");
    property.deSerialize("1 \"a\" \"b\"");
    const QVariant value = propertyToVariant(property);
    EXPECT_EQ(value.toString(), "1 \"a\" \"b\"");
}

} // namespace
} // namespace QtUtil
