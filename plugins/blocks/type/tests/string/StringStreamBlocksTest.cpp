// Buffering, splitting, once and identity text blocks.
#include "TextRig.h"

#include "Weft/Blocks/ByteText.h"
#include "Weft/Blocks/StringStreamBlocks.h"

#include "Weft/Core/AbstractInputPin.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

using namespace TextBlocksTest;
using Settings = std::vector<std::pair<std::string, std::string>>;
const std::optional<std::string> none;

// Per pass: a property set or command run before it ("reset" has no text),
// the text fed (stamped with the pass number) and the text sent.
struct Step
{
    std::optional<std::string> in;
    std::optional<std::string> out;
    Settings before = {};
};

struct StepCase
{
    const char* name;
    Settings settings;
    std::vector<Step> steps;
};

// Runs the steps on a fresh block whose input and output are text pins. Sent
// texts carry the stamp of the last text fed, or the time they were sent.
void runSteps(const char* type, const std::string& input, const std::string& output,
              const StepCase& c, bool stampedNow)
{
    SCOPED_TRACE(c.name);
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make(type);
    for (const auto& [property, text] : c.settings)
        block.set(property, text);
    double lastInput = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i)
    {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        const Step& step = c.steps[i];
        for (const auto& [property, text] : step.before)
            if (property == "reset")
                block.command(property);
            else
                block.set(property, text);
        if (step.in)
        {
            lastInput = static_cast<double>(i + 1);
            block.feedText(input, *step.in, lastInput);
        }
        const double before = engineNow();
        rig.harness.pass();
        const BlockTest::TextOutput& sent = block.textOutput(output);
        ASSERT_EQ(sent.has_value(), step.out.has_value());
        if (!sent)
            continue;
        EXPECT_EQ(sent->value, *step.out);
        if (stampedNow)
            EXPECT_GE(sent->time, before);
        else
            EXPECT_EQ(sent->time, lastInput);
    }
}

TEST(StringBufferTest, DelimiterEscapes)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\\n", "\n"},
        {" \\t ", "\t"},
        {"\\r\\n", "\r\n"},
        {"\\\\n", "\\\n"},
        {"\\a\\b\\v\\f", "\a\b\v\f"},
        {";", ";"},
        {"\\\\", "\\"},
        {"\\x", "\\x"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Weft::Blocks::unescapeDelimiter(text), expected) << text;
}

TEST(StringBufferTest, SendsOnePiecePerPass)
{
    const StepCase cases[] = {
        // The first pass only takes the settings, dropping its chunk.
        {"chunkedLines",
         {},
         {{"x\n", none}, {"ab", none}, {"\ncd\ne", "ab"}, {none, "cd"}, {none, none}, {"\n", "e"}}},
        {"trim", {{"trim", "1"}}, {{none, none}, {"  x \n", "x"}}},
        {"untrimmed", {}, {{none, none}, {"  x \n", "  x "}}},
        {"backslashAndLineFeed",
         {{"delimiter", "\\\\n"}},
         {{none, none}, {"a\nb\\\nc", "a\nb"}, {"\\\n", "c"}}},
        {"settingChangeDropsTheText",
         {},
         {{none, none}, {"a", none}, {"b\n", none, {{"trim", "0"}}}, {"c\n", "c"}}},
    };
    for (const StepCase& c : cases)
        runSteps("FilterStringBuffer", "dataIn", "dataOut", c, false);
}

TEST(StringBufferTest, RefusesABlankDelimiter)
{
    TextRig rig;
    rig.make("FilterStringBuffer");
    for (const char* blank : {"", "  ", " \t "})
        BlockTest::expectFailure([&] { rig.set("delimiter", blank); }, "Invalid argument",
                                 "delimiter invalid format.\nEmpty string");
    EXPECT_EQ(rig.get("delimiter"), "\\n");
}

TEST(StringBufferTest, DropsAnOversizedTextWithoutDelimiter)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringBuffer");
    rig.harness.pass();
    block.feedText("dataIn", std::string(Weft::Blocks::MaxPendingBytes + 1, 'x'), 1);
    rig.harness.pass();
    block.feedText("dataIn", "yz\n", 2);
    rig.harness.pass();
    const auto sent = sentTexts(block, "dataOut");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value, "yz");
    EXPECT_EQ(rig.logLines(),
              std::vector<std::string>{"[block] No delimiter in 1048577 bytes: dropped"});
}

TEST(StringSplitterTest, SendsOneFieldPerPass)
{
    const StepCase cases[] = {
        {"emptyField",
         {{"separator", ","}},
         {{"a,b,,c", "a"}, {none, "b"}, {none, ""}, {none, "c"}, {none, none}}},
        {"endsWithSeparator",
         {{"separator", ","}},
         {{"a,b,", "a"}, {none, "b"}, {none, ""}, {none, none}}},
        {"firstCharacterOnly", {{"separator", ";:"}}, {{"a;:b", "a"}, {none, ":b"}, {none, none}}},
        {"lineFeedByDefault", {}, {{"x\ny", "x"}, {none, "y"}, {none, none}}},
        {"emptySeparatorIsLineFeed", {{"separator", ""}}, {{"x\ny", "x"}, {none, "y"}}},
        {"emptyText", {}, {{"", ""}, {none, none}}},
        {"newTextDropsTheRest", {{"separator", ","}}, {{"a,b", "a"}, {"c,d", "c"}, {none, "d"}}},
        {"separatorTakenWithTheText",
         {{"separator", ","}},
         {{"a,b;c", "a"}, {none, "b;c", {{"separator", ";"}}}, {"d;e", "d"}}},
    };
    for (const StepCase& c : cases)
        runSteps("FilterStringSplitter", "string", "substring", c, true);
}

TEST(StringOnceTest, SendsOneTextUntilReset)
{
    const StepCase c{
        "once",
        {},
        {{"a", "a"}, {"b", none}, {"c", "c", {{"reset", ""}}}, {"d", none}, {none, none}}};
    runSteps("FilterStringOnce", "in", "out", c, true);
}

TEST(StringIdentityTest, BufferSizeKeepsTheNewestValues)
{
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"5", {"3", "4", "5", "6", "7"}}, {"1", {"7"}}};
    for (const auto& [size, expected] : cases)
    {
        SCOPED_TRACE(size);
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterStringIdentity");
        block.set("PinBufferSize", size);
        // A faster source: seven values before the block's next pass.
        for (int i = 1; i <= 7; ++i)
            block.feedText("in", std::to_string(i), i);
        rig.harness.passes(8);
        std::vector<std::string> received;
        for (const auto& sample : sentTexts(block, "out"))
        {
            received.push_back(sample.value);
            EXPECT_EQ(sample.time, std::stod(sample.value));
        }
        EXPECT_EQ(received, expected);
    }
}

TEST(StringIdentityTest, RefusesABufferBelowOne)
{
    TextRig rig;
    rig.make("FilterStringIdentity");
    rig.set("PinBufferSize", "3");
    for (const char* size : {"0", "-1", "-2147483648"})
        BlockTest::expectFailure([&] { rig.set("PinBufferSize", size); }, "Out of range",
                                 "Buffer size must be at least 1");
    EXPECT_EQ(rig.get("PinBufferSize"), "3");
    rig.set("Blocking", "0");
    EXPECT_FALSE(rig.block->getInputPin("in").getIsBlocking());
}

} // namespace
