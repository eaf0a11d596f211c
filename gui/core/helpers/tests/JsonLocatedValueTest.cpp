// Conversions of JSON values and the texts that name a bad field.
#include "Json/LocatedValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace Json
{
namespace
{

using Convert = std::function<void(const LocatedValue&)>;

// Runs conversions and lookups on parsed documents and compares the text of the exception with the
// expected one. A table pairs a target type with a call that converts to it, and failure() turns
// such a call into a message, or an empty text on success, so that tests can loop over types and
// values. A value taken out of a document remembers the last name or index that led to it. A wrong
// type puts this location in front of the reason, while a value out of range gives the reason
// alone.
struct Conversion
{
    // Becomes part of the expected message, so it has to match the type name in the exception's
    // text.
    const char* target;
    Convert convert;
};

// The order matters, because other tests pick entries by index: 0 is string, 1 Int, 2 UInt, 3
// Int64 and 4 UInt64.
const Conversion Conversions[] = {
    {"string", [](const LocatedValue& v) { v.asString(); }},
    {"Int", [](const LocatedValue& v) { v.asInt(); }},
    {"UInt", [](const LocatedValue& v) { v.asUInt(); }},
    {"Int64", [](const LocatedValue& v) { v.asInt64(); }},
    {"UInt64", [](const LocatedValue& v) { v.asUInt64(); }},
    {"double", [](const LocatedValue& v) { v.asDouble(); }},
    {"bool", [](const LocatedValue& v) { v.asBool(); }},
};

// The message a conversion raises, or "" when it succeeds.
std::string failure(const Convert& convert, const LocatedValue& value)
{
    // Only syntax_exception is caught; an exception of another type leaves the function and fails
    // the test.
    try
    {
        convert(value);
        return std::string();
    }
    catch (const syntax_exception& e)
    {
        return e.what();
    }
}

// Shared by the tests and only read. 5000000000 is above the 32-bit types but fits the 64-bit
// ones, 18446744073709551615 is 2^64 - 1 and fits UInt64 alone among the integers, and 1e300 fits
// none of them.
const LocatedValue Document = LocatedValue::parse(R"({
    "size": [1, 2],
    "items": [0, 1, 2, {"a": 1}, "text"],
    "big": 5000000000,
    "huge": 18446744073709551615,
    "negative": -1,
    "real": 1e300,
    "nested": {"inner": {"deep": "x"}}
})");

TEST(JsonLocatedValueTest, WrongTypeNamesTheMemberOrIndex)
{
    for (const Conversion& c : Conversions)
    {
        SCOPED_TRACE(c.target);
        const std::string reason = std::string("value is not convertible to ") + c.target;
        EXPECT_EQ(failure(c.convert, Document["size"]), "Invalid item size: " + reason);
        EXPECT_EQ(failure(c.convert, Document["items"][3]), "Invalid index item 3: " + reason);
        // Only the last step is named: "inner", without the "nested" above it.
        EXPECT_EQ(failure(c.convert, Document["nested"]["inner"]), "Invalid item inner: " + reason);
        // The root and values the program builds have no location.
        EXPECT_EQ(failure(c.convert, Document), reason);
        EXPECT_EQ(failure(c.convert, LocatedValue(Json::Value(Json::arrayValue))), reason);
    }
    // Text converts to no number or boolean.
    for (const Conversion& c : Conversions)
    {
        // Text converts to string, so that entry expects no message; the others name index 4, the
        // text's place in the list.
        const std::string expected = std::string(c.target) == "string"
                                         ? std::string()
                                         : std::string("Invalid index item 4: value is not "
                                                       "convertible to ") +
                                               c.target;
        EXPECT_EQ(failure(c.convert, Document["items"][4]), expected) << c.target;
    }
}

TEST(JsonLocatedValueTest, OutOfRangeGivesTheReasonAlone)
{
    // The message names the type the number is stored as: LargestInt for 5000000000, LargestUInt
    // for 2^64 - 1, which is above the signed range, and double for 1e300. Pairs that fit, such as
    // "big" to Int64, are not in the table.
    const struct
    {
        const char* member;
        std::size_t conversion; // index into Conversions
        const char* reason;
    } cases[] = {
        {"big", 1, "LargestInt out of Int range"},
        {"huge", 1, "LargestUInt out of Int range"},
        {"real", 1, "double out of Int range"},
        {"negative", 2, "LargestInt out of UInt range"},
        {"big", 2, "LargestInt out of UInt range"},
        {"huge", 2, "LargestUInt out of UInt range"},
        {"real", 2, "double out of UInt range"},
        {"huge", 3, "LargestUInt out of Int64 range"},
        {"real", 3, "double out of Int64 range"},
        {"negative", 4, "LargestInt out of UInt64 range"},
        {"real", 4, "double out of UInt64 range"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(failure(Conversions[c.conversion].convert, Document[c.member]), c.reason)
            << c.member << " to " << Conversions[c.conversion].target;

    // Doubles at the edges of the 64-bit types: 2^63 and 2^64 have no place there.
    const struct
    {
        // The largest Int64, 2^63 - 1, has no exact double and rounds up to 2^63, so a plain "not
        // greater than the maximum" would let 2^63 through. The lower edge, -2^63, is exact and
        // fits. NaN compares false with any number, so a test for "too small or too large" alone
        // would miss it.
        double value;
        std::size_t conversion;
        const char* reason;
    } edges[] = {
        {9223372036854775808.0, 3, "double out of Int64 range"},
        {-9223372036854775808.0, 3, ""},
        {18446744073709551616.0, 4, "double out of UInt64 range"},
        {-1.0, 4, "double out of UInt64 range"},
        {2147483647.0, 1, ""},
        {2147483648.0, 1, "double out of Int range"},
        {std::nan(""), 1, "double out of Int range"},
    };
    // These values are built by the program and have no location, so the reason stands alone here
    // in any case.
    for (const auto& e : edges)
        EXPECT_EQ(failure(Conversions[e.conversion].convert, LocatedValue(Json::Value(e.value))),
                  e.reason)
            << e.value << " to " << Conversions[e.conversion].target;
}

TEST(JsonLocatedValueTest, ConvertsWhatJsonCppConverts)
{
    // The value of "u" is above the largest Int, 2147483647, but below the largest UInt,
    // 4294967295.
    const LocatedValue doc = LocatedValue::parse(
        R"({"n": null, "t": true, "f": false, "i": -7, "u": 4000000000, "d": 2.5, "s": "Ä"})");
    EXPECT_EQ(doc["n"].asString(), "");
    EXPECT_EQ(doc["t"].asString(), "true");
    EXPECT_EQ(doc["f"].asString(), "false");
    EXPECT_EQ(doc["i"].asString(), "-7");
    EXPECT_EQ(doc["u"].asString(), "4000000000");
    EXPECT_EQ(doc["d"].asString(), "2.5");
    EXPECT_EQ(doc["s"].asString(), "Ä");

    // Null converts to the neutral value of the target: empty text, 0 or false.
    EXPECT_EQ(doc["n"].asInt(), 0);
    EXPECT_EQ(doc["t"].asInt(), 1);
    EXPECT_EQ(doc["i"].asInt(), -7);
    EXPECT_EQ(doc["i"].asInt64(), -7);
    EXPECT_EQ(doc["u"].asUInt(), 4000000000u);
    EXPECT_EQ(doc["u"].asInt64(), 4000000000);
    EXPECT_EQ(doc["u"].asUInt64(), 4000000000u);
    // The fraction is cut off, not rounded and not refused.
    EXPECT_EQ(doc["d"].asInt(), 2);
    EXPECT_DOUBLE_EQ(doc["d"].asDouble(), 2.5);
    EXPECT_DOUBLE_EQ(doc["i"].asDouble(), -7.0);
    EXPECT_TRUE(doc["d"].asBool());
    EXPECT_FALSE(doc["n"].asBool());
    // A number other than 0 is true, negative ones included.
    EXPECT_TRUE(doc["i"].asBool());
}

TEST(JsonLocatedValueTest, CopiesKeepTheirLocationAndTheDocument)
{
    LocatedValue size;
    LocatedValue third;
    {
        const LocatedValue doc =
            LocatedValue::parse(R"({"size": {"w": 1}, "list": [0, 1, 2, []]})");
        // The variables outlive the document they are taken from, so a value that merely pointed
        // into it would dangle after the block.
        size = doc["size"];
        third = doc["list"][3];
    } // the document lives on in the copies
    EXPECT_TRUE(size.hasName());
    EXPECT_EQ(size.getName(), "size");
    // Looking up further members needs the document's data, not just the remembered name.
    EXPECT_EQ(size["w"].asInt(), 1);
    EXPECT_TRUE(third.hasIndex());
    EXPECT_EQ(third.getIndex(), 3u);
    // The location, too, survives the assignment and still leads the message.
    EXPECT_EQ(failure(Conversions[1].convert, size),
              "Invalid item size: value is not convertible to Int");
    EXPECT_EQ(failure(Conversions[0].convert, third),
              "Invalid index item 3: value is not convertible to string");
}

TEST(JsonLocatedValueTest, LooksUpMembersAndItems)
{
    const LocatedValue doc = LocatedValue::parse(R"({"list": [1, 2], "name": "x"})");
    EXPECT_TRUE(doc.isMember("list"));
    EXPECT_FALSE(doc.isMember("missing"));
    EXPECT_EQ(doc.getMemberNames(), (std::vector<std::string>{"list", "name"}));
    EXPECT_EQ(doc["list"].size(), 2u);
    // Missing members and items are null and still named.
    EXPECT_TRUE(doc["missing"].isNull());
    // Keeping the name lets a later conversion error tell which member was missing.
    EXPECT_EQ(doc["missing"].getName(), "missing");
    EXPECT_TRUE(doc["list"][7].isNull());
    EXPECT_EQ(doc["list"][7].getIndex(), 7u);
    // Null can be searched further and gives null again, so optional branches need no check at
    // each level; this differs from the scalars below, which raise.
    EXPECT_TRUE(doc["missing"]["deeper"].isNull());

    // A member of a scalar, or an item of an object, is a bad document, not a crash.
    const struct
    {
        // The lookup alone has to raise, without a conversion after it. The message names the
        // value that was searched, not the member or index asked for.
        std::function<void()> lookUp;
        const char* message;
    } bad[] = {
        {[&] { doc["name"]["x"]; }, "Invalid item name: value is not an object"},
        {[&] { doc["list"]["x"]; }, "Invalid item list: value is not an object"},
        {[&] { doc[0u]; }, "value is not an array"},
        {[&] { doc["list"][0u][1u]; }, "Invalid index item 0: value is not an array"},
    };
    for (const auto& b : bad)
    {
        try
        {
            b.lookUp();
            // Records the failure and goes on, so the remaining lookups are still tried.
            ADD_FAILURE() << "no exception for " << b.message;
        }
        catch (const syntax_exception& e)
        {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(JsonLocatedValueTest, ParseFailureIsASyntaxException)
{
    try
    {
        // The list is closed by a brace after a comma, so the parser has to stop within the first
        // line.
        LocatedValue::parse("{\"a\": [1, }");
        FAIL() << "a broken document was parsed";
    }
    catch (const syntax_exception& e)
    {
        // Only the position is checked, as the rest of the text is up to the parser.
        EXPECT_NE(std::string(e.what()).find("Line 1"), std::string::npos) << e.what();
    }
    // The two constructions of the exception.
    EXPECT_STREQ(syntax_exception("reason").what(), "reason");
    const LocatedValue doc = LocatedValue::parse(R"([0, {"k": 1}])");
    // Given a value, the exception puts its location in front: the name if it was reached by name,
    // the index if by index, and nothing for the root.
    EXPECT_STREQ(syntax_exception(doc[1u]["k"], "why").what(), "Invalid item k: why");
    EXPECT_STREQ(syntax_exception(doc[1u], "why").what(), "Invalid index item 1: why");
    EXPECT_STREQ(syntax_exception(doc, "why").what(), "why");
}

} // namespace
} // namespace Json
