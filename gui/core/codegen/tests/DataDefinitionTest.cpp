// Sizes and their compatibility, merged types, and sensor formats read into
// data definitions.
#include "Bench/AST/DataDefinition.h"
#include "Bench/Testing/DataDescription.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>

namespace Bench
{
namespace AST
{
namespace
{

using Testing::describe;
using Testing::hex;

DataSize sizeOf(int kind, int rows, int cols)
{
    DataSize size;
    size.kind = kind;
    size.rows = rows;
    size.cols = cols;
    return size;
}

TEST(DataDefinitionTest, SizesFromDimensions)
{
    const struct
    {
        int rows, cols;
        int kind;
        const char* text;
    } cases[] = {
        {0, 3, Signal, "0x0"}, {2, 0, Signal, "0x0"}, {1, 1, Scalar, "1x1"},
        {1, 4, Vector, "1x4"}, {4, 1, Matrix, "4x1"}, {2, 3, Matrix, "2x3"},
    };
    for (const auto& c : cases)
    {
        DataSize size;
        size.set(c.rows, c.cols);
        EXPECT_EQ(size.kind, c.kind) << c.rows << "x" << c.cols;
        EXPECT_EQ(size.toString("size "), std::string("size ") + c.text);
    }
}

TEST(DataDefinitionTest, CompatibleSizes)
{
    const DataSize signal = sizeOf(Signal, 0, 0);
    const DataSize scalar = sizeOf(Scalar, 1, 1);
    const DataSize vector4 = sizeOf(Vector, 1, 4);
    const DataSize row4 = sizeOf(Matrix, 1, 4);
    const DataSize column4 = sizeOf(Matrix, 4, 1);
    const DataSize square = sizeOf(Matrix, 2, 2);
    const DataSize one = sizeOf(Matrix, 1, 1);
    const struct
    {
        const char* what;
        DataSize actual, expected;
        bool compatible;
    } cases[] = {
        {"anything fits a signal", square, signal, true},
        {"a signal fits not even a signal", signal, signal, false},
        {"a signal fits nothing", signal, scalar, false},
        {"scalar into scalar", scalar, scalar, true},
        {"1 x 1 matrix into scalar", one, scalar, true},
        {"vector into scalar", vector4, scalar, false},
        {"vector into vector of its count", vector4, vector4, true},
        {"2 x 2 into vector 4", square, vector4, true},
        {"vector 4 into 1 x 4", vector4, row4, true},
        {"vector 4 into 2 x 2", vector4, square, false},
        {"vector 4 into 4 x 1", vector4, column4, false},
        {"scalar into 1 x 1", scalar, one, true},
        {"scalar into 2 x 2", scalar, square, false},
        {"same matrix", square, square, true},
        {"transposed matrix", column4, row4, false},
        {"unknown expected kind", scalar, sizeOf(7, 1, 1), false},
        {"unknown actual kind into matrix", sizeOf(7, 1, 1), one, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataSize::isCompatible(c.actual, c.expected), c.compatible) << c.what;
}

TEST(DataDefinitionTest, MergedTypes)
{
    const struct
    {
        std::uint32_t a, b, merged;
    } cases[] = {
        {0x22, 0x1a, 0x22},     // int16 and uint8: signed 16-bit
        {0x1a, 0x2a, 0x2a},     // unsigned stays unsigned
        {0x1043, 0x1e43, 0x44}, // Q16 and Q30: float
        {0x22, 0x1043, 0x44},   // integer and Q16: float
        {0x1043, 0x1043, 0x1043}, {0x44, 0x42, 0x44}, {0x19, 0x12, 0x12}, // bool and int8
    };
    for (const auto& c : cases)
    {
        DataType a;
        a.word = c.a;
        a.cTypeName = "named";
        DataType b;
        b.word = c.b;
        const DataType merged = DataType::merge(a, b);
        EXPECT_EQ(hex(merged.word), hex(c.merged)) << hex(c.a) << " with " << hex(c.b);
        EXPECT_EQ(merged.cTypeName, "");
        EXPECT_EQ(hex(DataType::merge(b, a).word), hex(c.merged)) << "either order";
    }
}

// "word size: item word[-] ..." ("-" for a filler), or the failure.
std::string describeFormat(const std::string& text)
{
    DataFormatDefinition format;
    try
    {
        parseDataFormat(format, text);
    }
    catch (const Poco::Exception& e)
    {
        return e.displayText();
    }
    std::string description = describe(format.definition) + ":";
    for (const FormatItem& item : format.items)
        description += " " + hex(item.type.word) + (item.hasValue ? "" : "-");
    EXPECT_EQ(format.formatText, text);
    return description;
}

TEST(DataDefinitionTest, SensorFormats)
{
    const struct
    {
        const char* text;
        const char* expected;
    } cases[] = {
        {"s16 s16 s16", "0x44 Vector 1x3: 0x22 0x22 0x22"},
        {"f", "0x44 Scalar 1x1: 0x44"},
        {"*u8 *u8", "0x19 Scalar 1x1: 0x1a- 0x1a-"},
        {"", "0x19 Scalar 1x1:"},
        {"u32q16 s32q30 u8 s8@2", "0x44 Vector 1x5: 0x104b 0x1e43 0x1a 0x12 0x12"},
        {"u24", "Bad data format: Unsupported value length from format 'u24'"},
        {"d", "Bad data format: Unsupported value length from format 'd'"},
        {"u16be", "Bad data format: Unsupported big-endian values from format 'u16be'"},
        {"s32q8", "Bad data format: Unsupported fixed-point precision from format 's32q8'"},
        // The first offending item decides.
        {"f u16be s32q8", "Bad data format: Unsupported big-endian values from format "
                          "'f u16be s32q8'"},
        {"s32q8 u16be", "Bad data format: Unsupported fixed-point precision from format "
                        "'s32q8 u16be'"},
        {"x", "Syntax error: Wrong data decoder format 'x'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(describeFormat(c.text), c.expected) << c.text;
}

TEST(DataDefinitionTest, RecordLengthAndValues)
{
    DataFormatDefinition format;
    parseDataFormat(format, "f *u8 s16 *s32q16");
    EXPECT_EQ(getByteLength(format), 11);
    EXPECT_EQ(getValueCount(format), 2);
    // A second text replaces the first.
    parseDataFormat(format, "u8");
    EXPECT_EQ(getByteLength(format), 1);
    EXPECT_EQ(format.items.size(), 1u);
    EXPECT_EQ(getByteLength(DataFormatDefinition()), 0);
}

} // namespace
} // namespace AST
} // namespace Bench
