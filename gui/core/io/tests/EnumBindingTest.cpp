// Text-to-value tables of stored enumerations: both directions, the two
// refusal texts, and the writer's buffer-type table.
#include "Bench/EnumBinding.h"
#include "Bench/ProjectWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Bench
{
namespace
{

// Gives the text of the std::invalid_argument that the call throws, or a fixed text when nothing
// is thrown. An exception of another type passes through and fails the test.
template <class F> std::string refusalOf(F call)
{
    try
    {
        call();
    }
    catch (const std::invalid_argument& e)
    {
        return e.what();
    }
    return "(no failure)";
}

TEST(EnumBindingTest, BindsTextsAndValuesBothWays)
{
    const EnumBinding<std::string> levels{{"Info", 0}, {"Warning", 1}, {"Error", 2}, {"Syntax", 3}};
    // Round trip: looking up the text gives the value, and looking up that value gives the same
    // text back.
    for (const auto& entry : levels.getMap())
    {
        EXPECT_EQ(levels.fromString(entry.first), entry.second);
        EXPECT_EQ(levels.toString(entry.second), entry.first);
    }

    EnumBinding<QString> modes;
    modes.bind("on", 1);
    modes.bind("off", 0);
    // Binding a text a second time replaces its value, so "on" gives 2 and no longer 1.
    modes.bind("on", 2);
    EXPECT_EQ(modes.fromString("on"), 2);
    EXPECT_EQ(modes.toString(0), "off");
}

TEST(EnumBindingTest, RefusalsNameTheBoundTextsInOrder)
{
    // "Warning" is bound before "Info", yet the refusal lists 'Info' first: the order of binding
    // does not show.
    const EnumBinding<QString> levels{{"Warning", 1}, {"Info", 0}, {"Été", 4}};
    // Texts are compared exactly, case included.
    EXPECT_EQ(refusalOf([&] { levels.fromString("info"); }),
              "value must contains a string among: 'Info', 'Warning', 'Été'");
    EXPECT_EQ(refusalOf([&] { levels.toString(7); }), "Unknown binding value for this enum item");
    // An empty table still refuses, with nothing after the colon.
    EXPECT_EQ(refusalOf([] { EnumBinding<std::string>().fromString(""); }),
              "value must contains a string among: ");
}

TEST(EnumBindingTest, WriterBufferTypes)
{
    const EnumBinding<std::string>& types = ProjectWriter::bufferTypes();
    EXPECT_EQ(types.toString(0), "fifo");
    EXPECT_EQ(types.toString(1), "lifo");
    EXPECT_EQ(types.fromString("lifo"), 1);
    EXPECT_EQ(refusalOf([&] { types.fromString("LIFO"); }),
              "value must contains a string among: 'fifo', 'lifo'");
    EXPECT_EQ(refusalOf([&] { types.toString(2); }), "Unknown binding value for this enum item");
}

} // namespace
} // namespace Bench
