/*
 * Checks how DataFormat turns format text into items, mostly through tables of cases. Accepted
 * texts are compared with a short description of their items, refused ones have to leave the
 * format empty, and a second table probes the limits on record size and fraction bits. The last
 * tests cover copying a parsed format and parsing on several threads at once.
 */
#include "Util/DataFormat.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

using Util::DataFormat;

namespace
{

// One word per item: "*" for a filler, the kind letter, the byte size, then
// "q<bits>" and "be" when set; e.g. "*F4", "S4q16", "U2be".
std::string describe(const DataFormat& format)
{
    // Fillers are described as well, so the text shows items that getValueCount() leaves out.
    std::string text;
    for (const DataFormat::Item& item : format.items)
    {
        if (!text.empty())
            text += ' ';
        if (item.prefixed)
            text += '*';
        text += item.kind == DataFormat::Unsigned ? "U"
                : item.kind == DataFormat::Signed ? "S"
                                                  : "F";
        text += std::to_string(item.size);
        if (item.fractionBits != 0)
            text += "q" + std::to_string(item.fractionBits);
        // Any flag other than 0 or 1 shows as "be?", which matches no expected text and so fails
        // the case.
        if (item.bigEndian != 0)
            text += item.bigEndian == 1 ? "be" : "be?";
    }
    return text;
}

// One text with the outcome it should have; a refused text expects no items and a value count of
// 0.
struct ShapeCase
{
    const char* text;
    bool valid;
    const char* items; // as describe() writes them; empty for a refused text
    // Fillers do not count: "f@3 *f@3 u8" has seven items but 3 + 1 = 4 values.
    int values;
};

// A count expands into separate items, so the four bracket forms with a count of 2 give eight. An
// empty or blank text and a count of 0 are valid here and give no items.
const ShapeCase shapeCases[] = {
    {"f@3 *f@3 u8", true, "F4 F4 F4 *F4 *F4 *F4 U1", 4},
    {"s32@3 u32", true, "S4 S4 S4 U4", 4},
    {"u16q15be", true, "U2q15be", 1},
    {"int32q16", true, "S4q16", 1},
    {"", true, "", 0},
    {"  ", true, "", 0},
    {" \t\n\r\n ", true, "", 0},
    {"u8\r\nu16\tf", true, "U1 U2 F4", 3},
    // type words
    {"uint16_t u16 uint16", true, "U2 U2 U2", 3},
    {"int s sint", true, "S4 S4 S4", 3},
    {"u uint u_t", true, "U4 U4 U4", 3},
    {"u8 s16 u24 s32 u40 s48 u56 s64 u8_t", true, "U1 S2 U3 S4 U5 S6 U7 S8 U1", 9},
    {"float flt f double dbl d", true, "F4 F4 F4 F8 F8 F8", 6},
    {"s32q16 uq30 u8q8 u64q64 s32q0", true, "S4q16 U4q30 U1q8 U8q64 S4", 5},
    // byte order
    {"u16be u16le u16 fbe dle u8_tbe", true, "U2be U2 U2 F4be F8 U1be", 6},
    // repeat counts, in every bracket form
    {"u8[2 u8@2 u8[2] u8@2]", true, "U1 U1 U1 U1 U1 U1 U1 U1", 8},
    {"u8@0", true, "", 0},
    {"u8@0 s8 f@00", true, "S1", 1},
    {"u8@002", true, "U1 U1", 2},
    // fillers: all three prefixes, repeated too
    {"*u8 #u8 -u8 s8", true, "*U1 *U1 *U1 S1", 1},
    {"#d@2", true, "*F8 *F8", 0},
    // capitals mean what their small letters mean
    {"U16BE F D Int32Q16 DOUBLE uInt8_T", true, "U2be F4 F8 S4q16 F8 U1", 6},
    // refused
    {"f32", false, "", 0},
    {"u12", false, "", 0},
    {"u8 f32", false, "", 0},
    {"f@3 u12 u8", false, "", 0},
    {"u8[", false, "", 0},
    {"u8@", false, "", 0},
    {"u8[]", false, "", 0},
    {"u8]", false, "", 0},
    {"u8@2@3", false, "", 0},
    {"u8@-1", false, "", 0},
    {"u8@2x", false, "", 0},
    {"[2]", false, "", 0},
    {"q16", false, "", 0},
    {"uq", false, "", 0},
    {"u8q", false, "", 0},
    {"fq16", false, "", 0},
    {"u8be_t", false, "", 0},
    {"u8 be", false, "", 0},
    {"**u8", false, "", 0},
    {"+u8", false, "", 0},
    {"u8,u16", false, "", 0},
    {"u8\vu16", false, "", 0},
    {"integer", false, "", 0},
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case by its text, so
// it has to stay in the namespace of ShapeCase.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class DataFormatShape : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(DataFormatShape, ItemsAndValueCount)
{
    const ShapeCase& c = GetParam();
    DataFormat format;
    // Three leftover items make a parse that appends, or that returns early without clearing,
    // visible in the comparison.
    format.items.resize(3); // what an earlier parse left must go in every case
    EXPECT_EQ(c.valid, format.parse(c.text));
    EXPECT_EQ(c.items, describe(format));
    EXPECT_EQ(c.values, format.getValueCount());
}

INSTANTIATE_TEST_SUITE_P(Texts, DataFormatShape, ::testing::ValuesIn(shapeCases));

// Counts and fraction bits come from project files and plug-ins: absurd ones
// are refused before anything is allocated, in whatever digits they come.
struct BoundCase
{
    // A std::string and not a pointer, because some of the texts are built by repeated().
    std::string text;
    long long items; // -1: refused
};

// Each token is followed by a blank, the last one too: "u8" twice gives "u8 u8 ".
std::string repeated(const std::string& token, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += token + ' ';
    return text;
}

// The limit is on bytes, fillers included: u16@32767 takes 65534 and passes, u16@32768 takes 65536
// and is refused. Likewise d@8191 is 65528 bytes, so seven more reach 65535 and eight are too
// many. The count 4294967297 is 2^32 + 1, which would pass as 1 if cut to 32 bits. Fraction bits
// may not exceed the item's width, so u8q9 is refused, and leading zeros change nothing.
const BoundCase boundCases[] = {
    {"u8@65535", 65535},
    {"u8@65536", -1},
    {"u16@32767", 32767},
    {"u16@32768", -1},
    {"d@8191 u8@7", 8198},
    {"d@8191 u8@8", -1},
    {"*u8@65535", 65535},
    {"*u8@65535 u8", -1},
    {"u8@65535 u8@0", 65535},
    {"u8@2147483647", -1},
    {"u8@2147483648", -1},
    {"u8@4294967297", -1},
    {"u8@9223372036854775807", -1},
    {"u8@99999999999999999999999999999999", -1},
    {"u8@000000000000000000000000000000003", 3},
    {"f@3 s64@9223372036854775808", -1},
    {repeated("u8", 65535), 65535},
    {repeated("u8", 65536), -1},
    {"u8q9", -1},
    {"u16q17", -1},
    {"uq33", -1},
    {"s64q65", -1},
    {"s32q2147483648", -1},
    {"s32q99999999999999999999999999999999", -1},
    {"s32q0000000000000000000000000000016", 1},
};

void PrintTo(const BoundCase& c, std::ostream* os)
{
    // Long texts are cut to their first 12 characters: 65535 repeats of "u8 " would print 196605
    // characters.
    if (c.text.size() <= 60)
        *os << '"' << c.text << '"';
    else
        *os << '"' << c.text.substr(0, 12) << "...\" (" << c.text.size() << " characters)";
}

class DataFormatBound : public ::testing::TestWithParam<BoundCase>
{
};

TEST_P(DataFormatBound, RefusedAboveWhatARecordHolds)
{
    const BoundCase& c = GetParam();
    DataFormat format;
    EXPECT_EQ(c.items >= 0, format.parse(c.text));
    // A refused case expects 0 items, not its marker of -1. The cast keeps both sides signed.
    EXPECT_EQ(c.items >= 0 ? c.items : 0, static_cast<long long>(format.items.size()));
}

INSTANTIATE_TEST_SUITE_P(Texts, DataFormatBound, ::testing::ValuesIn(boundCases));

TEST(DataFormat, ParsedFormatIsAPlainCopyableValue)
{
    DataFormat format;
    ASSERT_TRUE(format.parse("u16be *s8"));
    const DataFormat copy = format;
    // The refused parse empties the original, so the checks on the copy show that it shares no
    // items with it.
    ASSERT_FALSE(format.parse("f32"));
    EXPECT_TRUE(format.items.empty());
    EXPECT_EQ("U2be *S1", describe(copy));
    EXPECT_EQ(1, copy.getValueCount());
}

// The token pattern is compiled once and shared by every parser.
TEST(DataFormat, ParsesOnManyThreadsAtOnce)
{
    const char* texts[] = {"f@3 *f@3 u8", "s32q16@4 u16be", "u12", "d@2 #u8[3]"};
    const char* expected[] = {"F4 F4 F4 *F4 *F4 *F4 U1", "S4q16 S4q16 S4q16 S4q16 U2be", "",
                              "F8 F8 *U1 *U1 *U1"};
    // One slot per thread, sized before the threads start. Each thread touches only its own slot,
    // so no lock is needed.
    std::vector<std::string> failures(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                for (int round = 0; round < 2000 && failures[t].empty(); ++round)
                {
                    DataFormat format;
                    // Thread t starts with text t and moves on by one each round, which mixes
                    // different texts across the threads; 2000 rounds bring each text up 500 times
                    // per thread.
                    const int i = (t + round) % 4;
                    format.parse(texts[i]);
                    if (describe(format) != expected[i])
                        failures[t] = std::string(texts[i]) + " gave " + describe(format);
                }
            });
    // The results are read only after every thread has been joined, and the expectations run on
    // the test's own thread.
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& failure : failures)
        EXPECT_EQ("", failure);
}

} // namespace
