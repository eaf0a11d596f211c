// Event formats: a record needs at least one item, its byte size, and the
// kinds of the values decoded without the conversion to doubles.
#include "Util/DataFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Util::DataFormat;

namespace
{

TEST(DataFormatEvent, ParseEventNeedsAnItem)
{
    const struct
    {
        const char* text;
        bool accepted;
        std::size_t items;
    } cases[] = {
        {"u8", true, 1},      {"f@3 *f@3 u8", true, 7}, {"INT32Q16", true, 1},
        {"*u8", true, 1},     {"u8@0 s8", true, 1},     {"", false, 0},
        {"  \t\n", false, 0}, {"u8@0", false, 0},       {"f@0 d[0]", false, 0},
        {"x8", false, 0},     {"u8 x8", false, 0},      {"u8@65536", false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        DataFormat format;
        ASSERT_TRUE(format.parse("u16 u16")); // an earlier format never survives
        EXPECT_EQ(c.accepted, format.parseEvent(c.text));
        EXPECT_EQ(c.items, format.items.size());
    }
}

TEST(DataFormatEvent, ByteSizeCountsSkippedItems)
{
    const struct
    {
        const char* text;
        std::size_t bytes;
    } cases[] = {
        {"f@3 *f@3 u8", 25}, {"u24 -s40be", 8}, {"d dbl[2] #u8@3", 27}, {"", 0}, {"uq4", 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        DataFormat format;
        format.parse(c.text);
        EXPECT_EQ(c.bytes, format.getByteSize());
    }
}

// Without the conversion, integers keep their kind and every bit; fixed-point
// and float items are doubles either way.
TEST(DataFormatEvent, DecodedKindsWithoutDoubles)
{
    DataFormat format;
    ASSERT_TRUE(format.parseEvent("u64 s64 s24be u16q8 f"));
    const std::vector<std::uint8_t> bytes = {
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, // u64 max
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, // s64 min
        0xFF, 0xFF, 0xFE,                               // s24be -2
        0x80, 0x01,                                     // 1.5 in q8
        0x00, 0x00, 0xC0, 0x3F};                        // 1.5f
    std::vector<DataFormat::DataValue> values;
    ASSERT_EQ(bytes.size(), format.decode(bytes.data(), bytes.size(), values, false));
    ASSERT_EQ(5u, values.size());
    EXPECT_EQ(DataFormat::Unsigned, values[0].kind);
    EXPECT_EQ(UINT64_MAX, values[0].value.u);
    EXPECT_EQ(DataFormat::Signed, values[1].kind);
    EXPECT_EQ(INT64_MIN, values[1].value.s);
    EXPECT_EQ(DataFormat::Signed, values[2].kind);
    EXPECT_EQ(-2, values[2].value.s);
    EXPECT_EQ(DataFormat::Float, values[3].kind);
    EXPECT_EQ(1.5, values[3].value.d);
    EXPECT_EQ(DataFormat::Float, values[4].kind);
    EXPECT_EQ(1.5, values[4].toDouble());

    // A short record stops before the item that does not fit, and what an
    // earlier decode left is gone.
    EXPECT_EQ(16u, format.decode(bytes.data(), 18, values, false));
    EXPECT_EQ(2u, values.size());
    EXPECT_EQ(0u, format.decode(bytes.data(), 0, values, true));
    EXPECT_TRUE(values.empty());
}

} // namespace
