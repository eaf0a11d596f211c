/*
 * Checks the text formats that describe binary records and the functions that read and write
 * single elements. The decoder scanner turns a text into items with a shape and a total record
 * length, while the formatter scanner takes only the element types. Item kinds are 0 for signed, 1
 * for unsigned and 2 for floating point; fractionBits gives a power of two by which the caller
 * divides after reading and multiplies before writing. Element results are compared with a table
 * file, and the last test joins scanning, scaling and element access on whole records.
 */
#include "ConversionTestSupport.h"

#include "Weft/Blocks/BinaryFormat.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

using namespace Weft::Blocks;

namespace
{

using ConversionTest::fromHex;
using ConversionTest::toHex;

// kind, byteWidth, fractionBits, rows, cols
using Item = std::array<std::int32_t, 5>;

// Flattens the items to arrays so that whole lists compare with one EXPECT_EQ.
std::vector<Item> fields(const std::vector<BinaryFormatItem>& items)
{
    std::vector<Item> out;
    for (const BinaryFormatItem& i : items)
        out.push_back({i.kind, i.byteWidth, i.fractionBits, i.rows, i.cols});
    return out;
}

// Fails when the call returns normally or the text differs; an exception of another type is not
// caught here and ends the test.
void expectSyntaxError(const std::function<void()>& call, const std::string& message)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected " << message;
    }
    catch (const Poco::SyntaxException& e)
    {
        EXPECT_EQ(e.displayText(), "Syntax error: " + message);
    }
}

} // namespace

TEST(BinaryFormatTest, DecoderScannerFindsItems)
{
    struct Case
    {
        const char* text;
        std::vector<Item> items;
        std::int32_t length;
    };
    // The scanner picks out matching items wherever they stand and skips the rest, so separators
    // are optional and "xs8En0@1x1" still yields an s8 item. An unsupported width, a capital S, a
    // scale on flt or a missing shape yields no item and no error. The length is the sum of width
    // times rows times columns: u16 at 3 x 1 and s64 at 2 x 1 give 6 + 16 = 22. Leading zeros are
    // decimal, so 007 is 7.
    const Case cases[] = {
        {"", {}, 0},
        {"hello", {}, 0},
        {"s32En0@1x1", {{0, 4, 0, 1, 1}}, 4},
        {"s32En0@1x1 s32En0@1x1", {{0, 4, 0, 1, 1}, {0, 4, 0, 1, 1}}, 8},
        {"s32En0@1x1s32En0@1x1", {{0, 4, 0, 1, 1}, {0, 4, 0, 1, 1}}, 8},
        {"s16En0@1x3, u8En0@1x1", {{0, 2, 0, 1, 3}, {1, 1, 0, 1, 1}}, 7},
        {"dbl@2x2", {{2, 8, 0, 2, 2}}, 32},
        {"flt@3x1\t\n", {{2, 4, 0, 3, 1}}, 12},
        {"u64En63@1x1", {{1, 8, 63, 1, 1}}, 8},
        {"u8En0@0x5", {{1, 1, 0, 0, 5}}, 0},
        {"s61En0@1x1", {}, 0},
        {"s12En0@1x1 fltEn2@1x1 S32En0@1x1", {}, 0},
        {"xs8En0@1x1", {{0, 1, 0, 1, 1}}, 1},
        {"s32En007@1x1", {{0, 4, 7, 1, 1}}, 4},
        {"u16En4@3x1 s64En0@002x1", {{1, 2, 4, 3, 1}, {0, 8, 0, 2, 1}}, 22},
        {"s32En0", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DecoderFormat format = scanDecoderFormat(c.text);
        EXPECT_EQ(fields(format.items), c.items);
        EXPECT_EQ(format.recordLength, c.length);
    }
}

TEST(BinaryFormatTest, FormatterScannerFindsTypes)
{
    struct Case
    {
        const char* text;
        std::vector<Item> items;
    };
    // Shapes are ignored here and rows and cols stay 0. In "fltEn2" the flt is taken and the rest
    // skipped, while the decoder finds nothing in "fltEn2@1x1".
    const Case cases[] = {
        {"", {}},
        {"s32En0", {{0, 4, 0, 0, 0}}},
        {"s32En0@1x1", {{0, 4, 0, 0, 0}}},
        {"u8En3 flt,dbl", {{1, 1, 3, 0, 0}, {2, 4, 0, 0, 0}, {2, 8, 0, 0, 0}}},
        {"s16En0u16En0", {{0, 2, 0, 0, 0}, {1, 2, 0, 0, 0}}},
        {"s12En0 fltEn2", {{2, 4, 0, 0, 0}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fields(scanFormatterFormat(c.text)), c.items);
    }
}

TEST(BinaryFormatTest, RefusesCountsBeyondTheirBounds)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Here the item matches but a number is out of bounds, which is an error rather than a skipped
    // item. The element limit applies to the sum over the items: 67108863 + 2 is refused though
    // each item alone would fit. 65536 x 32768 is 2147483648, one more than a signed 32-bit
    // integer holds, while 46340 x 46340 still fits in one and is refused by the limit itself.
    const Case cases[] = {
        {"s8En0@99999999999x1", "Not a valid integer: 99999999999"},
        {"s8En0@1x2147483648", "Not a valid integer: 2147483648"},
        {"s8En99999999999@1x1", "Not a valid integer: 99999999999"},
        {"s8En64@1x1", "Not a valid scale exponent: 64"},
        {"u32En0100@1x1", "Not a valid scale exponent: 0100"},
        {"u8En0@46340x46340", "Format of more than 67108864 elements"},
        {"u8En0@65536x32768", "Format of more than 67108864 elements"},
        {"u16En0@1x67108865", "Format of more than 67108864 elements"},
        {"u8En0@1x67108863 u8En0@1x2", "Format of more than 67108864 elements"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        expectSyntaxError([&] { scanDecoderFormat(c.text); }, c.message);
    }
    expectSyntaxError([] { scanFormatterFormat("u8En64"); }, "Not a valid scale exponent: 64");
    // 8192 x 8191 + 8192 is exactly 67108864, so the limit is inclusive. The largest column count
    // is accepted when zero rows leave no elements.
    EXPECT_EQ(scanDecoderFormat("dbl@8192x8191 u8En0@1x8192").recordLength, 8192 * 8191 * 8 + 8192);
    EXPECT_EQ(scanDecoderFormat("flt@0x2147483647").recordLength, 0);
}

TEST(BinaryFormatTest, ParsesTypeTokens)
{
    using Pair = std::pair<std::int32_t, std::int32_t>;
    // The pair is width first, then kind, the reverse of the order in Item.
    EXPECT_EQ(parseTypeToken("flt"), Pair(4, 2));
    EXPECT_EQ(parseTypeToken("dbl"), Pair(8, 2));
    EXPECT_EQ(parseTypeToken("u8"), Pair(1, 1));
    EXPECT_EQ(parseTypeToken("s64"), Pair(8, 0));
    EXPECT_THROW(parseTypeToken("x"), Poco::SyntaxException);
    // The scale is two to the given exponent, from 0 up to the largest accepted one, 63.
    EXPECT_EQ(binaryScale(0), 1.0);
    EXPECT_EQ(binaryScale(63), std::ldexp(1.0, 63));
}

// Bytes against values from Python's struct module, both ways, for every
// kind, width and byte order.
TEST(BinaryFormatTest, ElementsMatchTheOracle)
{
    std::ifstream in(ORACLE_DIR "/BinaryElements.table");
    ASSERT_TRUE(in) << "cannot read the element table";
    std::string line;
    int cases = 0;
    while (std::getline(in, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string way, order, first, second;
        int kind = 0, width = 0;
        words >> way >> order >> kind >> width >> first >> second;
        // A line with missing or malformed columns stops the test instead of being compared with
        // half-read values.
        ASSERT_TRUE(words) << line;
        const bool bigEndian = order == "be";
        SCOPED_TRACE(line);
        if (way == "read")
        {
            const std::string bytes = fromHex(first);
            const double expected = std::strtod(second.c_str(), nullptr);
            // The decoder's run reader: one element, then the same twice
            // over with a stride.
            const std::string twice = bytes + bytes;
            // Two elements written with a stride of two land in run[0] and run[2]; run[1] must
            // keep its zero, which shows that the gap is not overwritten.
            double run[4] = {0, 0, 0, 0};
            readBinaryElements(twice.data(), width, kind, bigEndian, 1.0, run, 2, 2);
            for (double actual :
                 {readBinaryElement(bytes.data(), width, kind, bigEndian), run[0], run[2]})
            {
                // NaN compares unequal to itself, so EXPECT_EQ would fail on a correct result.
                if (std::isnan(expected))
                    EXPECT_TRUE(std::isnan(actual));
                else
                    EXPECT_EQ(actual, expected);
            }
            EXPECT_EQ(run[1], 0.0);
        }
        else
        {
            std::string bytes;
            writeBinaryElement(bytes, std::strtod(first.c_str(), nullptr), width, kind, bigEndian);
            EXPECT_EQ(toHex(bytes), second);
        }
        ++cases;
    }
    // Without this, a table holding only comments would let the test pass with nothing compared.
    EXPECT_GT(cases, 0);
}

// The worked examples: scanned formats applied to whole records.
TEST(BinaryFormatTest, DecodesAndEncodesRecords)
{
    // Eight fraction bits mean a scale of 256. In little-endian order 00 01 is 256, giving 1.0,
    // and 80 ff is -128, giving -0.5.
    const DecoderFormat format = scanDecoderFormat("s16En8@1x2");
    const std::string record = fromHex("000180ff");
    ASSERT_EQ(format.recordLength, 4);
    const BinaryFormatItem& item = format.items[0];
    const double scale = binaryScale(item.fractionBits);
    EXPECT_EQ(readBinaryElement(record.data(), 2, item.kind, false) / scale, 1.0);
    EXPECT_EQ(readBinaryElement(record.data() + 2, 2, item.kind, false) / scale, -0.5);

    std::string out;
    // writeBinaryElement appends, so both elements gather in one string. Here the order is
    // big-endian: 256 becomes 01 00 and -128 becomes ff 80.
    for (double x : {1.0, -0.5})
        writeBinaryElement(out, x * scale, item.byteWidth, item.kind, true);
    EXPECT_EQ(toHex(out), "0100ff80");

    const std::string wide = fromHex("ff80");
    // The same bits read as unsigned are 65408, and divided by 16 they give 4088.
    EXPECT_EQ(readBinaryElement(wide.data(), 2, 1, true) / binaryScale(4), 4088.0);
}
