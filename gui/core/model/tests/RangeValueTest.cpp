// Ranged lists: their text form as projects store it (escaping, numbers,
// colours, what the reader skips and where it stops), the colour text, and
// the two lookup rules.
#include "QtUtil/PropertyToVariantVisitor.h"
#include "QtUtil/RangeListProperties.h"

#include "Bench/Testing/Failure.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace QtUtil
{
namespace
{

using Texts = std::vector<RangeValue<std::string>>;
using Colors = std::vector<RangeValue<QColor>>;

// Equal, both NaN, or within rounding.
bool sameNumber(double a, double b)
{
    // NaN is unequal even to itself, so two NaN bounds are matched here by kind, and a NaN on one
    // side alone gives false.
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    // The plain comparison has to come first: two equal infinities subtract to NaN, which would
    // fail the tolerance test. The tolerance scales with b, the expected number, so an expected 0
    // is matched by exactly 0.
    return a == b || std::fabs(a - b) <= 1e-9 * std::fabs(b);
}

std::string textOf(const Weft::Core::AbstractProperty& property)
{
    return property.serialize();
}

TEST(RangeValueTest, EveryListReadsBackEqualFromItsOwnText)
{
    // The values hold the characters the text form itself uses: the separator, braces and commas.
    // Every bound here fits in six significant digits, which is what the text keeps, so the lists
    // can be compared exactly.
    const std::vector<Texts> lists = {
        {},
        {{"", 0, 0.9}},
        {{"a;b", 1, 2}, {"end;", -3, 4}, {";;", 5, 5}, {";", 1e-5, 1e6}},
        {{"{brace}, comma", 2, 1}},
        {{"image.png", -2.5, -1}, {"${HOME}/x.png", 0, 100000}},
    };
    for (const Texts& list : lists)
    {
        TextRangeListProperty property("RangedTexts");
        property.set(list);
        const std::string text = textOf(property);
        TextRangeListProperty back("RangedTexts");
        // The old entry proves that reading replaces the list instead of adding to it. For the
        // empty list it also proves that an empty text clears what was there.
        back.set({{"old", 7, 8}});
        back.deSerialize(text);
        EXPECT_EQ(back.get(), list) << text;
    }

    ColorRangeListProperty colors("RangedColors");
    // The last two colours cover alpha: fromRgba takes the alpha byte first, so 0x80ff0000 is a
    // half-transparent red, and the final one has alpha 0.
    const Colors list = {{QColor(255, 0, 0), 0, 0.9},
                         {QColor(0, 255, 0), 1, 2},
                         {QColor::fromRgba(0x80ff0000u), 3, 4},
                         {QColor(0, 0, 0, 0), 5, 6}};
    colors.set(list);
    // An opaque colour is written with six digits, a partly transparent one with eight, alpha in
    // front, and one with alpha 0 as the word "transparent".
    EXPECT_EQ(textOf(colors), "{#ff0000;0;0.9}, {#00ff00;1;2}, {#80ff0000;3;4}, {transparent;5;6}");
    ColorRangeListProperty back("RangedColors");
    back.deSerialize(textOf(colors));
    EXPECT_EQ(back.get(), list);
}

TEST(RangeValueTest, TextsAsStoredAndAsRead)
{
    // Each text is read once and written back once. The two results are listed apart because they
    // differ where the reader skips something or the writer rounds.
    struct Case
    {
        const char* text;
        Texts read;
        const char* stored;
    };
    // A doubled separator stands for one literal ";" and a single one ends the field. So
    // "{a;;b;;;1;2}" reads as a, ";", b, ";", then a lone separator closing the value "a;b;", then
    // the bounds 1 and 2. Rounding happens in writing alone: 0.123456789 is read in full and
    // stored as 0.123457.
    const Case cases[] = {
        {"", {}, ""},
        {"{a;0;0.9}", {{"a", 0, 0.9}}, "{a;0;0.9}"},
        {"{a;;b;;;1;2}", {{"a;b;", 1, 2}}, "{a;;b;;;1;2}"},
        {"{x;0.123456789;1234567}", {{"x", 0.123456789, 1234567}}, "{x;0.123457;1.23457e+06}"},
        {"{x;0.0001;0.00001}", {{"x", 0.0001, 0.00001}}, "{x;0.0001;1e-05}"},
        {"{x;nan;-inf}", {{"x", std::nan(""), -INFINITY}}, "{x;nan;-inf}"},
        // Text before "{" is skipped.
        {"junk {a;1;2}, more{b;3;4}", {{"a", 1, 2}, {"b", 3, 4}}, "{a;1;2}, {b;3;4}"},
        // An entry without a "," after it ends the list.
        {"{a;1;2} {b;3;4}", {{"a", 1, 2}}, "{a;1;2}"},
        {"{a;1;2}, ", {{"a", 1, 2}}, "{a;1;2}"},
        // Blanks around the numbers do not matter; a missing "}" at the end neither.
        {"{a; 1 ; 2", {{"a", 1, 2}}, "{a;1;2}"},
    };
    for (const Case& c : cases)
    {
        TextRangeListProperty property("RangedTexts");
        property.deSerialize(c.text);
        const Texts read = property.get();
        // A wrong size must end the test here, since the loop below uses one index for both lists
        // and would run past the end of the shorter one.
        ASSERT_EQ(read.size(), c.read.size()) << c.text;
        for (std::size_t i = 0; i < read.size(); ++i)
        {
            EXPECT_EQ(read[i].value, c.read[i].value) << c.text;
            // Bounds go through sameNumber because the row with "nan" could not pass a plain
            // equality check.
            EXPECT_TRUE(sameNumber(read[i].min, c.read[i].min)) << c.text;
            EXPECT_TRUE(sameNumber(read[i].max, c.read[i].max)) << c.text;
        }
        EXPECT_EQ(textOf(property), c.stored) << c.text;
    }
}

// A text that fails partway must leave the property as it was, so the error message and the list
// kept are both checked for each case.
TEST(RangeValueTest, BadTextsAreRefusedAndTheListKept)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // After "{red;1;2}," the comma announces another entry, so "junk" is an error, while the test
    // above accepts a comma followed by a blank. "{a;x;2}" reports the bound although "a" is no
    // colour either, so the bounds are checked before the colour. The two colour messages differ
    // in their first letter: one belongs to texts starting with "#", the other to names.
    const Case cases[] = {
        {"no entry", "Range list entry without '{'"},
        {"{red;1;2}, junk", "Range list entry without '{'"},
        {"{a;x;2}", "Range list entry without its first bound"},
        {"{a;1}", "Range list entry without its second bound"},
        {"{#ff00zz00;0;1}", "Invalid color format"},
        {"{nocolour;0;1}", "invalid color format"},
    };
    for (const Case& c : cases)
    {
        ColorRangeListProperty property("RangedColors");
        // Blue occurs in none of the bad texts. If the good first entry of "{red;1;2}, junk" were
        // stored before the failure, the text compared below would show red.
        property.set({{QColor(0, 0, 255), 0, 1}});
        EXPECT_EQ(Bench::Testing::failureOf<Poco::DataFormatException>(
                      [&] { property.deSerialize(c.text); }),
                  c.error)
            << c.text;
        EXPECT_EQ(textOf(property), "{#0000ff;0;1}") << c.text;
    }
}

TEST(RangeValueTest, ColourTexts)
{
    struct Case
    {
        const char* text;
        const char* stored;
    };
    // Different spellings of one colour end in the same stored form: "#f00", "red" and "#FF0000"
    // all become "#ff0000". With alpha 0 the other channels are lost, so "#00123456" is stored as
    // "transparent".
    const Case cases[] = {
        {"#FF0000", "#ff0000"},     {"red", "#ff0000"},           {"#f00", "#ff0000"},
        {"#80ff0000", "#80ff0000"}, {"#00123456", "transparent"}, {"transparent", "transparent"},
    };
    for (const Case& c : cases)
    {
        ColorRangeListProperty property("RangedColors");
        // The colour is wrapped in a complete entry with fixed bounds, so it takes the same path
        // as a colour in a stored list.
        property.deSerialize(std::string("{") + c.text + ";0;1}");
        EXPECT_EQ(textOf(property), std::string("{") + c.stored + ";0;1}") << c.text;
    }
    ColorRangeListProperty property("RangedColors");
    property.deSerialize("{transparent;0;1}");
    // Zero for the whole value means that red, green and blue are 0 too, not just alpha. The next
    // line fixes the colour of a default entry as white.
    EXPECT_EQ(property.get().front().value.rgba(), 0u);
    EXPECT_EQ(RangeValue<QColor>().value, QColor(Qt::white));
}

TEST(RangeValueTest, LookupTakesTheFirstEntryHoldingTheValue)
{
    // The order of entries decides the answers: 1 lies in both "high" and "overlap" and goes to
    // "high", which comes first, while 0.95 falls in the gap between 0.9 and 1 and is held by
    // "overlap" alone. -1.5 lies in two entries as well, and "reversed" wins although its bounds
    // run downwards.
    const Texts list = {{"low", 0, 0.9},
                        {"high", 1, 2},
                        {"reversed", -1, -2},
                        {"ascending", -2, -1},
                        {"overlap", 0.5, 1.5}};
    // A null name means that no entry is found. In this table both rules agree; the lists after
    // the loop are where they part.
    struct Case
    {
        double v;
        const char* bounds;
        const char* bySign;
    };
    // NaN fails any comparison with a bound, so neither rule may find an entry for it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {0, "low", "low"},
        {0.9, "low", "low"},
        {0.95, "overlap", "overlap"},
        {1, "high", "high"},
        {2, "high", "high"},
        {2.5, nullptr, nullptr},
        {-1.5, "reversed", "reversed"},
        {-1, "reversed", "reversed"},
        {nan, nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        const RangeValue<std::string>* found = findRange(list, c.v);
        const RangeValue<std::string>* signedFound = findRange(list, c.v, RangeRule::BoundsAndSign);
        // "-" stands for no entry on both sides, which keeps a null result from being dereferenced
        // and still compares as text.
        EXPECT_EQ(found ? found->value : "-", c.bounds ? c.bounds : "-") << c.v;
        EXPECT_EQ(signedFound ? signedFound->value : "-", c.bySign ? c.bySign : "-") << c.v;
    }
    // The sign rule: a negative value only in descending bounds, a
    // non-negative one only in ascending bounds.
    const Texts ascending = {{"a", -2, -1}};
    EXPECT_TRUE(findRange(ascending, -1.5));
    EXPECT_FALSE(findRange(ascending, -1.5, RangeRule::BoundsAndSign));
    const Texts descending = {{"d", 2, 0}};
    EXPECT_TRUE(findRange(descending, 1));
    EXPECT_FALSE(findRange(descending, 1, RangeRule::BoundsAndSign));
    // The list is a temporary that ends with this statement, so the result is tested for null and
    // not kept.
    EXPECT_TRUE(findRange(Texts{{"z", 0, 2}}, 1, RangeRule::BoundsAndSign));
}

TEST(RangeValueTest, EachListKindVisitsAsItselfAndGivesItsEntries)
{
    // The catch-all overload for AbstractProperty records "other", so a list kind that lost its
    // own overload would show up as a wrong name.
    struct Recorder : PropertyVisitor
    {
        std::string seen;
        void visit(const Weft::Core::ValueProperty<bool>&) override { seen = "bool"; }
        void visit(const Weft::Core::ValueProperty<std::string>&) override { seen = "string"; }
        void visit(const Weft::Core::ValueProperty<int>&) override { seen = "int"; }
        void visit(const Weft::Core::ValueProperty<double>&) override { seen = "double"; }
        void visit(const Weft::Core::ValueProperty<QColor>&) override { seen = "colour"; }
        void visit(const Weft::Core::ValueProperty<CvxMatrixXd>&) override { seen = "matrix"; }
        void visit(const CssProperty&) override { seen = "css"; }
        void visit(const Weft::Core::RangeProperty<int>&) override { seen = "range int"; }
        void visit(const Weft::Core::RangeProperty<double>&) override { seen = "range double"; }
        void visit(const Weft::Core::VectorProperty<double>&) override { seen = "vector"; }
        void visit(const Weft::Core::EnumProperty<std::string>&) override { seen = "enum"; }
        void visit(const CustomEnumProperty&) override { seen = "custom enum"; }
        void visit(const Weft::Core::FileNameProperty&) override { seen = "file"; }
        void visit(const Weft::Core::CommandProperty&) override { seen = "command"; }
        void visit(const HtmlProperty&) override { seen = "html"; }
        void visit(const Weft::Core::ScriptProperty&) override { seen = "script"; }
        void visit(const ColorRangeListProperty&) override { seen = "colours"; }
        void visit(const ImageRangeListProperty&) override { seen = "images"; }
        void visit(const SoundRangeListProperty&) override { seen = "sounds"; }
        void visit(const TextRangeListProperty&) override { seen = "texts"; }
        void visit(const Weft::Core::AbstractProperty&) override { seen = "other"; }
    };
    ColorRangeListProperty colors("c");
    ImageRangeListProperty images("i");
    SoundRangeListProperty sounds("s");
    TextRangeListProperty texts("t");
    // The properties are held by base pointer, so the overload chosen depends on the accept() of
    // the real type and not on the static type at the call.
    const std::pair<const Weft::Core::AbstractProperty*, const char*> cases[] = {
        {&colors, "colours"}, {&images, "images"}, {&sounds, "sounds"}, {&texts, "texts"}};
    for (const auto& c : cases)
    {
        // A new recorder for each case keeps the name seen in the previous round from hiding a
        // visit that never came.
        Recorder recorder;
        c.first->accept(recorder);
        EXPECT_EQ(recorder.seen, c.second);
    }

    images.set({{"a.png", 0, 1}});
    const QVariant value = propertyToVariant(images);
    // QVariant::value() returns a default-constructed list when it cannot convert, so the type is
    // settled first; otherwise a wrong type would look like an empty list.
    ASSERT_TRUE(value.canConvert<std::vector<RangeValue<std::string>>>());
    EXPECT_EQ(value.value<std::vector<RangeValue<std::string>>>(), images.get());
    colors.set({{QColor(Qt::red), 0, 1}});
    EXPECT_EQ(propertyToVariant(colors).value<std::vector<RangeValue<QColor>>>(), colors.get());
}

} // namespace
} // namespace QtUtil
