// The public text blocks, pass by pass, from one table.
#include "TextRig.h"

#include "Weft/Core/PinType.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace
{

using namespace TextBlocksTest;
using Settings = std::vector<std::pair<std::string, std::string>>;

// A value of a text pin, or of a matrix pin given as one row (none: 0 x 0).
struct Value
{
    // Selects the field that counts: text when true, row when false.
    bool isText;
    std::string text;
    std::vector<double> row;
};
Value T(const std::string& text)
{
    return {true, text, {}};
}
Value M(std::vector<double> row)
{
    return {false, {}, std::move(row)};
}
CvxMatrixXd toMatrix(const Value& v)
{
    // An empty row has to become 0 x 0, not 1 x 0, while three values become 1 x 3.
    CvxMatrixXd m(v.row.empty() ? 0 : 1, static_cast<Eigen::Index>(v.row.size()));
    for (std::size_t i = 0; i < v.row.size(); ++i)
        m(0, static_cast<Eigen::Index>(i)) = v.row[i];
    return m;
}

// A marker rather than a real stamp: runCase compares against the clock when it meets it. The
// tables feed positive times only, so it cannot be mistaken for one of them.
constexpr double Now = -1; // the expected stamp: the time of sending
const double NaN = std::numeric_limits<double>::quiet_NaN();

struct Feed
{
    std::string pin;
    Value value;
    double time;
};
struct Expect
{
    std::string pin;
    // When this is empty, the time beside it is not looked at.
    std::optional<Value> value; // nothing: the pin sends nothing
    double time = 0;
};
struct Pass
{
    std::vector<Feed> feeds;
    std::vector<Expect> expects;
    // Commands run ahead of the pass's feeds, so a "reset" acts on what earlier passes left in the
    // block.
    const char* command = nullptr; // run before the pass
};
struct BlockCase
{
    const char* name;
    const char* type;
    Settings settings;
    std::vector<Pass> passes;
};

// Feeds, runs and checks one case on a fresh block.
void runCase(const BlockCase& c)
{
    SCOPED_TRACE(c.name);
    TextRig rig(Public);
    BlockTest::TestedBlock& block = rig.make(c.type);
    for (const auto& [property, text] : c.settings)
        block.set(property, text);
    // The outputs a case checks: in the passes that do not name them, they send nothing.
    std::map<std::string, bool> isText;
    // The outputs are gathered over all passes before the first one runs, so each pass also covers
    // pins that only another pass names. In "demux", the second pass names demux#1 alone, yet
    // demux#2 is still checked for silence there. The pin's own type decides whether it is read as
    // text or as a matrix.
    for (const Pass& pass : c.passes)
        for (const Expect& e : pass.expects)
            isText[e.pin] = block.filter().getOutputPin(e.pin).getType() ==
                            Weft::Core::pinTypeName<std::string>();
    for (std::size_t i = 0; i < c.passes.size(); ++i)
    {
        SCOPED_TRACE("pass " + std::to_string(i + 1));
        const Pass& pass = c.passes[i];
        if (pass.command)
            block.command(pass.command);
        for (const Feed& f : pass.feeds)
            if (f.value.isText)
                block.feedText(f.pin, f.value.text, f.time);
            else
                block.feed(f.pin, toMatrix(f.value), f.time);
        // Read before the pass, this is the lower bound for a stamp that the block takes from the
        // clock while it runs.
        const double before = engineNow();
        rig.harness.pass();
        std::map<std::string, bool> checked;
        for (const Expect& e : pass.expects)
        {
            SCOPED_TRACE(e.pin);
            checked[e.pin] = true;
            double time = 0;
            bool sent = false;
            if (isText[e.pin])
            {
                const BlockTest::TextOutput& got = block.textOutput(e.pin);
                sent = got.has_value();
                // With only one side present there is nothing to compare; the mismatch is reported
                // by the assertion on sent below.
                if (got && e.value)
                {
                    EXPECT_EQ(got->value, e.value->text);
                    time = got->time;
                }
            }
            else
            {
                const BlockTest::PassOutput& got = block.output(e.pin);
                sent = got.has_value();
                if (got && e.value)
                {
                    EXPECT_TRUE(BlockTest::matricesMatch(toMatrix(*e.value), got->value, {}));
                    time = got->time;
                }
            }
            // A failure here returns from runCase, which skips the later passes of this case, as
            // they may depend on this one. The remaining cases still run.
            ASSERT_EQ(sent, e.value.has_value());
            if (!sent)
                continue;
            if (e.time == Now)
            {
                // The exact time of sending cannot be known from outside, so the stamp only has to
                // be no earlier than the reading taken before the pass.
                EXPECT_GE(time, before);
            }
            else
            {
                EXPECT_EQ(time, e.time);
            }
        }
        for (const auto& [pin, text] : isText)
        {
            // Looking up a pin that this pass did not name inserts false, so just the named pins
            // are skipped and the others must have stayed silent.
            if (checked[pin])
                continue;
            const bool sent =
                text ? block.textOutput(pin).has_value() : block.output(pin).has_value();
            EXPECT_FALSE(sent) << pin;
        }
    }
}

// The two texts carry different stamps, 1 and 2, so the expected 1 shows that the result takes the
// stamp of stringCompared. The result is the sign of the comparison: compare("abc", "abd", -1)
// expects -1 because "abc" sorts first.
Pass compare(const std::string& a, const std::string& b, double result)
{
    return {{{"stringCompared", T(a), 1}, {"stringComparing", T(b), 2}},
            {{"comparaison", M({result}), 1}}};
}

// Builds a pass that expects silence unless out is given. The subject has stamp 4 and the extra
// feeds in the table have stamp 1, so an output at 4 shows that the subject's stamp is the one
// passed on.
Pass replace(const std::string& in, std::optional<std::string> out, std::vector<Feed> extra = {})
{
    Pass pass{{{"stringIn", T(in), 4}}, {{"stringOut", std::nullopt}}};
    for (Feed& f : extra)
        pass.feeds.push_back(std::move(f));
    // Overwrites the expectation of silence set above; adding a second one for the same pin would
    // leave both to be checked, and one of them would fail.
    if (out)
        pass.expects[0] = {"stringOut", T(*out), 4};
    return pass;
}

// The passes of one case share a block, so their order matters: a later pass can rely on a value,
// an index or a waiting input left by an earlier one. Inserting or moving a pass can change what
// the following ones should expect.
TEST(StringBlocksTest, PassByPass)
{
    // Converts to an empty optional in both places the table uses it, as a missing value and as a
    // missing replacement text.
    const std::nullopt_t none = std::nullopt;
    // Some rows pin down edge cases. Bytes compare as unsigned, so "\x80" sorts after "\x7F".
    // Replacing "aa" by "a" in "aaaa" gives "aa": the result is not searched again. In "enableOff"
    // one non-zero entry, even NaN, opens the gate, but for that pass only; then the property
    // decides again. Positions count from 0, so position 5 of "abcdefg" gives "fg", while 7, its
    // length, sends nothing. Demux drops the fraction of its selector, so 0.9 selects demux#1, and
    // after NaN an empty selector keeps the invalid choice.
    const BlockCase cases[] = {
        {"compare",
         "FilterStringCompare",
         {},
         {compare("abc", "abd", -1), compare("abc", "abc", 0), compare("abcd", "abc", 1),
          compare("ab", "abc", -1), compare("\x80", "\x7F", 1), compare("", "", 0)}},
        {"compareWaitsForTheSecond",
         "FilterStringCompare",
         {},
         {{{{"stringCompared", T("b"), 1}}, {{"comparaison", none}}},
          {{{"stringComparing", T("a"), 5}}, {{"comparaison", M({1}), 1}}}}},
        {"concatenate",
         "FilterStringConcatenate",
         {},
         {{{{"stringLeft", T("ab"), 1}, {"stringRight", T("cd"), 2}}, {{"concat", T("abcd"), 1}}},
          {{{"stringLeft", T("ab"), 3}, {"stringRight", T(""), 4}}, {{"concat", T("ab"), 3}}}}},
        {"emptyAndSize",
         "FilterStringEmpty",
         {},
         {{{{"string", T(""), 1}}, {{"empty", M({1}), 1}}},
          {{{"string", T(" "), 2}}, {{"empty", M({0}), 2}}}}},
        {"size",
         "FilterStringSize",
         {},
         {{{{"string", T(""), 1}}, {{"size", M({0}), 1}}},
          {{{"string", T(std::string("a\0b\xFF", 4)), 2}}, {{"size", M({4}), 2}}}}},
        {"enableOff",
         "FilterStringEnable",
         {},
         {{{{"string", T("a"), 1}}, {{"stringEnabled", none}}},
          {{{"string", T("b"), 2}, {"enabled", M({0, 2}), 2}}, {{"stringEnabled", T("b"), 2}}},
          {{{"string", T("c"), 3}}, {{"stringEnabled", none}}},
          {{{"string", T("d"), 4}, {"enabled", M({NaN}), 4}}, {{"stringEnabled", T("d"), 4}}}}},
        {"enableOn",
         "FilterStringEnable",
         {{"enable", "1"}},
         {{{{"string", T("a"), 1}}, {{"stringEnabled", T("a"), 1}}},
          {{{"string", T("b"), 2}, {"enabled", M({0, 0}), 2}}, {{"stringEnabled", none}}},
          {{{"string", T("c"), 3}}, {{"stringEnabled", T("c"), 3}}}}},
        {"generator",
         "FilterStringGenerator",
         {},
         {{{}, {{"string", T("hello"), Now}}}, {{}, {{"string", T("hello"), Now}}}}},
        {"generatorText",
         "FilterStringGenerator",
         {{"string", "x y"}},
         {{{}, {{"string", T("x y"), Now}}}}},
        {"reemit",
         "FilterStringReemit",
         {},
         {{{}, {{"out", none}}},
          {{{"in", T("x"), 2}}, {{"out", T("x"), 2}}},
          {{}, {{"out", T("x"), 2}}},
          {{}, {{"out", none}}, "reset"},
          {{{"in", T("y"), 5}}, {{"out", T("y"), 5}}},
          {{}, {{"out", T("y"), 5}}}}},
        {"replaceDoubled",
         "FilterStringReplace",
         {{"stringFrom", "aa"}, {"stringTo", "a"}},
         {replace("aaaa", "aa")}},
        {"replaceSingle",
         "FilterStringReplace",
         {{"stringFrom", "a"}, {"stringTo", "b"}},
         {replace("banana", "bbnbnb")}},
        {"replaceEmptySearch",
         "FilterStringReplace",
         {{"stringTo", "b"}},
         {replace("banana", none)}},
        {"replaceFromInputs",
         "FilterStringReplace",
         {{"stringFrom", "a"}, {"stringTo", "b"}},
         {replace("banana", "bANANa", {{"stringFrom", T("an"), 1}, {"stringTo", T("AN"), 1}}),
          replace("banana", "bbnbnb", {{"stringFrom", T("a"), 1}}),
          // An empty search text from the input wins over the property's.
          replace("banana", none, {{"stringFrom", T(""), 1}})}},
        {"substringDefaults",
         "FilterSubString",
         {},
         {{{{"stringIn", T("abcdefg"), 1}}, {{"stringOut", T("abcd"), 1}}},
          {{{"stringIn", T("ab"), 2}}, {{"stringOut", T("ab"), 2}}}}},
        {"substringAt5",
         "FilterSubString",
         {{"position", "5"}},
         {{{{"stringIn", T("abcdefg"), 1}}, {{"stringOut", T("fg"), 1}}}}},
        {"substringAt7",
         "FilterSubString",
         {{"position", "7"}},
         {{{{"stringIn", T("abcdefg"), 1}}, {{"stringOut", none}}}}},
        {"substringAt0",
         "FilterSubString",
         {{"position", "0"}, {"length", "2"}},
         {{{{"stringIn", T("abcdefg"), 1}}, {{"stringOut", T("ab"), 1}}}}},
        {"demux",
         "FilterStringDemux",
         {},
         {{{{"selector", M({1}), 1}, {"string", T("a"), 2}},
           {{"demux#1", none}, {"demux#2", T("a"), 2}}},
          {{{"selector", M({0.9}), 1}, {"string", T("b"), 3}}, {{"demux#1", T("b"), 3}}},
          // An empty selector keeps the index.
          {{{"selector", M({}), 1}, {"string", T("c"), 4}}, {{"demux#1", T("c"), 4}}},
          {{{"selector", M({NaN}), 1}, {"string", T("d"), 5}}, {{"demux#1", none}}},
          {{{"selector", M({}), 1}, {"string", T("e"), 6}}, {{"demux#1", none}}},
          {{{"selector", M({2}), 1}, {"string", T("f"), 7}}, {{"demux#2", none}}},
          {{{"selector", M({-1}), 1}, {"string", T("g"), 8}}, {{"demux#1", none}}}}},
        {"mux",
         "FilterStringMux",
         {},
         {{{{"selector", M({1}), 1}, {"mux#1", T("a"), 2}, {"mux#2", T("b"), 3}},
           {{"stringSelected", T("b"), 3}}},
          // mux#1's value was dropped in the pass that selected mux#2.
          {{{"selector", M({0}), 1}}, {{"stringSelected", none}}},
          {{{"selector", M({NaN}), 1}, {"mux#1", T("c"), 4}}, {{"stringSelected", none}}},
          {{{"selector", M({5}), 1}, {"mux#1", T("d"), 5}}, {{"stringSelected", none}}},
          {{{"selector", M({0}), 1}, {"mux#1", T("e"), 6}}, {{"stringSelected", T("e"), 6}}}}},
    };
    // Each case makes its own rig and block, so the order of the table's rows has no effect,
    // unlike the order of the passes inside a row.
    for (const BlockCase& c : cases)
        runCase(c);
}

// Both tries lie one step outside a limit: 4096 is just above the position's 4095, and 0 is just
// below the length's smallest value, 1. Position 0 is itself allowed, as the "substringAt0" case
// uses it.
TEST(StringBlocksTest, RangesAreRefused)
{
    TextRig rig(Public);
    rig.make("FilterSubString");
    // The set is wrapped in a lambda so that it runs inside expectFailure; called directly, it
    // would throw before the helper was entered.
    BlockTest::expectFailure([&] { rig.set("position", "4096"); }, "Out of range",
                             "4096 does not fit in [0;4095], (step : 1)");
    BlockTest::expectFailure([&] { rig.set("length", "0"); }, "Out of range",
                             "0 does not fit in [1;4095], (step : 1)");
}

} // namespace
