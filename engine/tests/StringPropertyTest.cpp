/*
 * Checks how string properties expand environment references and which form of the text each
 * access returns. The static expansion function is tested first on a table of inputs. The later
 * tests then turn expansion on in a property and compare the expanded value with the raw text that
 * is saved. The file name and script properties are checked for their extra attributes and for the
 * same handling of text.
 */
#include "Weft/Core/StringProperty.h"
#include "PropertyTestObserver.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ScriptProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Weft::Core;

namespace
{

// One variable that is set and one that is not.
class StringPropertyTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { Poco::Environment::set("QB_TEST_SET", "/data"); }
    // The fallback cases depend on this variable being absent, so the test stops if the
    // environment defines it.
    void SetUp() override { ASSERT_FALSE(Poco::Environment::has("QB_TEST_UNSET")); }
};

TEST_F(StringPropertyTest, ExpandsReferences)
{
    // The default after the first bar is used when the variable is unset, so "a|b" stays whole as
    // a default, and without a default the reference becomes empty. A backslash is dropped and
    // keeps the reference as plain text. Text without a closing brace, or with a brace inside the
    // name, is left as it is.
    const struct
    {
        const char* text;
        const char* expanded;
    } cases[] = {
        {"${QB_TEST_SET}", "/data"},
        {"${QB_TEST_SET|/tmp}/x", "/data/x"},
        {"${QB_TEST_UNSET|/tmp}/x", "/tmp/x"},
        {"${QB_TEST_UNSET}/x", "/x"},
        {"\\${QB_TEST_SET|d}", "${QB_TEST_SET|d}"},
        {"a${QB_TEST_SET}b${QB_TEST_UNSET|c}\\${QB_TEST_UNSET}", "a/datab"
                                                                 "c${QB_TEST_UNSET}"},
        {"${|fallback}", "fallback"},
        {"${QB_TEST_UNSET|a|b}", "a|b"},
        {"${QB_TEST_SET", "${QB_TEST_SET"},
        {"$QB_TEST_SET {QB_TEST_SET}", "$QB_TEST_SET {QB_TEST_SET}"},
        {"${a{b}", "${a{b}"},
        {"", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expanded, StringProperty::expandVariable(c.text));
    }
}

TEST_F(StringPropertyTest, ReadsExpandedWhenAskedButSavesTheRawText)
{
    RecordingObserver observer;
    PropertyBag bag;
    bag.registerObserver(&observer);
    StringProperty path("path", &bag);
    std::vector<std::string> validated;
    struct Recorder
    {
        void check(const std::string& text) { seen->push_back(text); }
        std::vector<std::string>* seen;
    } recorder{&validated};
    path.setValidator(StringProperty::Validator(&recorder, &Recorder::check));

    // Expansion is off at first, so get returns the reference as it was written.
    path.set("${QB_TEST_UNSET|/tmp}/log");
    EXPECT_EQ("${QB_TEST_UNSET|/tmp}/log", path.get());

    path.setExpandVariables(true);
    EXPECT_TRUE(path.expandedVariables());
    // One change comes from set and one from switching expansion on.
    EXPECT_EQ(2u, observer.changes.size());
    path.deSerialize("${QB_TEST_SET}/log");
    EXPECT_EQ("/data/log", path.get());
    EXPECT_EQ("/data/log", path.unsafeGet());
    EXPECT_EQ("${QB_TEST_SET}/log", path.getRaw());
    EXPECT_EQ("${QB_TEST_SET}/log", path.unsafeGetRaw());
    // Saving writes the raw text, so the reference survives and can expand to another value
    // elsewhere.
    EXPECT_EQ("${QB_TEST_SET}/log", path.serialize());
    // The validator sees the text that get would return: raw for the first value, expanded for the
    // second. Switching expansion on did not run it, or "/tmp/log" would be in the list.
    EXPECT_EQ((std::vector<std::string>{"${QB_TEST_UNSET|/tmp}/log", "/data/log"}), validated);
}

TEST_F(StringPropertyTest, FileNameAndScriptAttributes)
{
    RecordingObserver observer;
    PropertyBag bag;
    bag.registerObserver(&observer);

    FileNameProperty file("file", &bag);
    EXPECT_EQ("*", file.getFilter());
    EXPECT_FALSE(file.isDirectory() || file.isInput() || file.isOutput());
    file.setFilter("*.gz *.zlib");
    file.setIsDirectory(true);
    file.setIsInput(true);
    file.setIsOutput(true);
    EXPECT_EQ("*.gz *.zlib", file.getFilter());
    EXPECT_TRUE(file.isDirectory() && file.isInput() && file.isOutput());
    // One change for each of the four setters; creating the property in an observed bag adds none.
    EXPECT_EQ(4u, observer.changes.size());

    file.setExpandVariables(true);
    file.set("${QB_TEST_SET}/in.gz");
    EXPECT_EQ("/data/in.gz", file.get());

    ScriptProperty script("script", &bag);
    EXPECT_EQ("", script.getLanguage());
    script.setLanguage("lua");
    EXPECT_EQ("lua", script.getLanguage());
    // Expansion was not switched on for the script, so a reference inside its source stays
    // untouched when read and when saved.
    script.deSerialize("print(\"${QB_TEST_SET}\")");
    EXPECT_EQ("print(\"${QB_TEST_SET}\")", script.get());
    EXPECT_EQ(script.get(), script.serialize());
}

} // namespace
