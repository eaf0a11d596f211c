// The regular-expression block: what it captures and whether it matched.
#include "TextRig.h"

#include "Weft/Blocks/ByteText.h"

#include <gtest/gtest.h>

namespace
{

using namespace TextBlocksTest;
using Weft::Blocks::bytesFromHex;
using Settings = std::vector<std::pair<std::string, std::string>>;

// The defaults cannot pass for a real result: the tests expect 0 or 1 for matches and 7.5 for both
// times, so a field left unset fails its check.
struct Result
{
    bool sent = false;
    std::string capture;
    double matches = -1;
    double captureTime = -1;
    double matchesTime = -1;
};

// One subject through a fresh block set as given.
Result runRegex(const Settings& settings, const std::string& subject)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringRegex");
    for (const auto& [property, text] : settings)
        block.set(property, text);
    block.feedText("subject", subject, 7.5);
    rig.harness.pass();
    Result result;
    const BlockTest::TextOutput& captured = block.textOutput("capture");
    const BlockTest::PassOutput& matched = block.output("matches");
    // The two outputs go together: a pass sends both or neither, also when the pattern does not
    // match.
    EXPECT_EQ(captured.has_value(), matched.has_value());
    if (!captured || !matched)
        return result;
    result.sent = true;
    result.capture = captured->value;
    result.captureTime = captured->time;
    result.matches = matched->value(0, 0);
    result.matchesTime = matched->time;
    return result;
}

std::string fromTable(const std::string& text)
{
    return text == "-" ? std::string() : bytesFromHex(text);
}

// The caller sends its subject at 7.5, so both stamps must be that of the subject. The first check
// returns early when nothing was sent, which avoids four further failures about default values.
void expectResult(const Result& result, const std::string& capture, double matches)
{
    ASSERT_TRUE(result.sent);
    EXPECT_EQ(result.capture, capture);
    EXPECT_EQ(result.matches, matches);
    EXPECT_EQ(result.captureTime, 7.5);
    EXPECT_EQ(result.matchesTime, 7.5);
}

// Cases whose rules Python's re shares, from the committed table.
TEST(StringRegexTest, AgreesWithTheReferenceTable)
{
    // pattern, caseless, subject -> capture, matches
    for (const auto& c : readCaseTable(ORACLE_DIR "/Regex.table"))
    {
        // Guards the indexing below, which reads up to the sixth column. The fourth column is not
        // used here.
        ASSERT_EQ(c.size(), 6u);
        SCOPED_TRACE(c[0] + " " + c[2]);
        expectResult(runRegex({{"caseless", c[1]}, {"pattern", fromTable(c[0])}}, fromTable(c[2])),
                     fromTable(c[4]), std::stod(c[5]));
    }
}

// Rules Python's re does not share, and the block's own states.
TEST(StringRegexTest, OptionsAndEmptyPattern)
{
    struct Case
    {
        const char* name;
        Settings settings;
        std::string subject;
        std::string capture;
        double matches;
    };
    // "c$" does not match before a final line break, and a failed match still sends an empty
    // capture with 0. Ungreedy makes "a+" stop after one of three letters. The two bytes C3 A9 are
    // one character in UTF-8, so "." takes one byte or both depending on the option. The last case
    // sets caseless but no pattern: setting any property is enough to give the block an empty
    // expression, which matches everything, while an untouched block sends nothing.
    const Case cases[] = {
        {"dollarOnlyAtTheVeryEnd", {{"pattern", "c$"}}, "abc\n", "", 0},
        {"ungreedy", {{"pattern", "a+"}, {"ungreedy", "1"}}, "aaa", "a", 1},
        {"dotIsOneByte", {{"pattern", "^."}}, "\xC3\xA9", "\xC3", 1},
        {"dotIsOneCharacterInUtf8", {{"pattern", "^."}, {"utf8", "1"}}, "\xC3\xA9", "\xC3\xA9", 1},
        {"emptyPatternMatchesAll", {{"caseless", "0"}}, "xyz", "", 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        expectResult(runRegex(c.settings, c.subject), c.capture, c.matches);
    }
}

TEST(StringRegexTest, NeverSetLeavesTheInputForLater)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringRegex");
    // Fed before any property is set. The text has to survive two passes without output and is
    // used only once the pattern arrives; it is not fed again.
    block.feedText("subject", "abbbc", 1);
    rig.harness.passes(2);
    EXPECT_TRUE(sentTexts(block, "capture").empty());
    block.set("pattern", "b+");
    rig.harness.pass();
    // Asserted so that the dereference in the next line has a value to read.
    ASSERT_EQ(sentTexts(block, "capture").size(), 1u);
    EXPECT_EQ(block.textOutput("capture")->value, "bbb");
}

TEST(StringRegexTest, PatternThatDoesNotCompileFailsTheSet)
{
    TextRig rig;
    BlockTest::TestedBlock& block = rig.make("FilterStringRegex");
    // Starts from a working pattern, so that the silence at the end shows that the failed set also
    // dropped the earlier expression: "b+" would have found a match in "ab".
    block.set("pattern", "b+");
    BlockTest::expectFailure([&] { block.set("pattern", "a(b"); }, "Error in regular expression",
                             "Invalid pattern 'a(b': missing ) (at offset 3)");
    // The text is kept for the user to mend; the block has no expression.
    EXPECT_EQ(block.get("pattern"), "a(b");
    block.feedText("subject", "ab", 1);
    rig.harness.pass();
    EXPECT_TRUE(sentTexts(block, "capture").empty());
}

TEST(StringRegexTest, MatchErrorsAreLoggedAndTheFlowGoesOn)
{
    struct Case
    {
        const char* name;
        Settings settings;
        std::string subject;
    };
    // The byte FF cannot occur in valid UTF-8, so the first subject is refused before matching. In
    // the second, the nested repeats can split 40 letters in a huge number of ways, and the final
    // "b" makes each of them fail, so the matcher runs into its limit.
    const Case cases[] = {
        {"invalidUtf8", {{"utf8", "1"}, {"pattern", "a"}}, "a\xFF"},
        {"matchLimit", {{"pattern", "(a+)+$"}}, std::string(40, 'a') + "b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextRig rig;
        BlockTest::TestedBlock& block = rig.make("FilterStringRegex");
        for (const auto& [property, text] : c.settings)
            block.set(property, text);
        block.feedText("subject", c.subject, 1);
        rig.harness.pass();
        EXPECT_TRUE(sentTexts(block, "capture").empty());
        const auto lines = rig.logLines();
        // One failed match has to give one log line, and the prefix checked next ties it to the
        // block.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("[block] ", 0), 0u) << lines[0];
        // Both patterns match "a", so this second text shows that the block keeps its expression
        // and goes on working after the error.
        block.feedText("subject", "a", 2);
        rig.harness.pass();
        ASSERT_EQ(sentTexts(block, "capture").size(), 1u);
        EXPECT_EQ(block.textOutput("capture")->value, "a");
    }
}

} // namespace
