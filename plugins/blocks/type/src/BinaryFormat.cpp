#include "Weft/Blocks/BinaryFormat.h"

#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/ByteOrder.h>
#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/RegularExpression.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

std::int32_t parseNumber(const std::string& digits)
{
    return Poco::NumberParser::parse(digits);
}

std::int32_t parseScale(const std::string& digits)
{
    if (digits.empty())
        return 0;
    const std::int32_t n = parseNumber(digits);
    // 2^64 and above do not fit the 64-bit factor.
    if (n > 63)
        throw Poco::SyntaxException("Not a valid scale exponent", digits);
    return n;
}

std::string group(const std::string& text, const Poco::RegularExpression::MatchVec& m,
                  std::size_t i)
{
    if (i >= m.size() || m[i].offset == std::string::npos)
        return {};
    return text.substr(m[i].offset, m[i].length);
}

// Calls add(match) for every item the pattern finds, left to right.
template <typename Add> void scan(const std::string& text, const char* pattern, Add add)
{
    const Poco::RegularExpression expression(pattern);
    Poco::RegularExpression::MatchVec m;
    std::string::size_type position = 0;
    while (position <= text.size() && expression.match(text, position, m) > 0)
    {
        add(m);
        // The pattern never matches empty text, so the scan moves on.
        position = m[0].offset + m[0].length;
    }
}

BinaryFormatItem typedItem(const std::string& text, const Poco::RegularExpression::MatchVec& m)
{
    BinaryFormatItem item;
    const auto [width, kind] = parseTypeToken(group(text, m, 1));
    item.byteWidth = width;
    item.kind = kind;
    item.fractionBits = parseScale(group(text, m, 2));
    return item;
}

std::uint64_t loadBytes(const char* bytes, std::int32_t width, bool bigEndian)
{
    std::uint64_t bits = 0;
    for (std::int32_t i = 0; i < width; ++i)
    {
        const std::int32_t shift = 8 * (bigEndian ? width - 1 - i : i);
        bits |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << shift;
    }
    return bits;
}

void storeBytes(std::string& out, std::uint64_t bits, std::int32_t width, bool bigEndian)
{
    char bytes[8];
    for (std::int32_t i = 0; i < width; ++i)
    {
        const std::int32_t shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[i] = static_cast<char>((bits >> shift) & 0xFF);
    }
    out.append(bytes, static_cast<std::size_t>(width));
}

std::uint8_t byteSwapped(std::uint8_t bits)
{
    return bits;
}
std::uint16_t byteSwapped(std::uint16_t bits)
{
    return Poco::ByteOrder::flipBytes(bits);
}
std::uint32_t byteSwapped(std::uint32_t bits)
{
    return Poco::ByteOrder::flipBytes(bits);
}
std::uint64_t byteSwapped(std::uint64_t bits)
{
    return Poco::ByteOrder::flipBytes(static_cast<Poco::UInt64>(bits));
}

// One kind and width: copy, swap when the orders differ, reinterpret.
template <typename Bits, typename Value, bool Swap>
void readRun(const char* bytes, double factor, double* out, std::ptrdiff_t count,
             std::ptrdiff_t step)
{
    for (std::ptrdiff_t i = 0; i < count; ++i, bytes += sizeof(Bits))
    {
        Bits bits;
        std::memcpy(&bits, bytes, sizeof bits);
        if constexpr (Swap)
            bits = byteSwapped(bits);
        Value value;
        std::memcpy(&value, &bits, sizeof value);
        out[i * step] = static_cast<double>(value) * factor;
    }
}

template <typename Bits, typename Value> BinaryRunReader runReader(bool swap)
{
    return swap ? &readRun<Bits, Value, true> : &readRun<Bits, Value, false>;
}

// Truncation toward zero with explicit bounds: a plain cast of NaN or of an
// out-of-range double is undefined.
template <typename Int> Int truncated(double x)
{
    // Both bounds are powers of two, so exact as doubles.
    constexpr double low = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double high = -low;
    if (!(x > low - 1.0 && x < high))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(x);
}

} // namespace

std::pair<std::int32_t, std::int32_t> parseTypeToken(const std::string& token)
{
    if (token == "flt")
        return {4, binaryFloat};
    if (token == "dbl")
        return {8, binaryFloat};
    const Poco::RegularExpression expression("((?:[us]))((?:8|16|32|64))");
    Poco::RegularExpression::MatchVec m;
    if (expression.match(token, 0, m) == 0)
        throw Poco::SyntaxException("Not a valid element type", token);
    const std::int32_t bits = parseNumber(group(token, m, 2));
    return {bits / 8, group(token, m, 1) == "u" ? binaryUnsigned : binarySigned};
}

double binaryScale(std::int32_t fractionBits)
{
    return static_cast<double>(std::uint64_t(1) << fractionBits);
}

DecoderFormat scanDecoderFormat(const std::string& text)
{
    DecoderFormat format;
    std::int64_t elements = 0;
    std::int64_t length = 0;
    scan(text,
         "((?:[us](?:8|16|32|64))En([[:digit:]]+)|flt|dbl)@([[:digit:]]+)x([[:digit:]]+)"
         "[[:space:]]*",
         [&](const Poco::RegularExpression::MatchVec& m)
         {
             BinaryFormatItem item = typedItem(text, m);
             item.rows = parseNumber(group(text, m, 3));
             item.cols = parseNumber(group(text, m, 4));
             // Each factor is below 2^31, so the product fits 64 bits. The
             // outputs are allocated when the format is set, so their sum is
             // bounded, which also bounds the record length.
             elements += std::int64_t(item.rows) * item.cols;
             if (elements > maxDataElements)
                 throw Poco::SyntaxException("Format of more than " +
                                             std::to_string(maxDataElements) + " elements");
             length += std::int64_t(item.rows) * item.cols * item.byteWidth;
             format.items.push_back(item);
         });
    format.recordLength = static_cast<std::int32_t>(length);
    return format;
}

std::vector<BinaryFormatItem> scanFormatterFormat(const std::string& text)
{
    std::vector<BinaryFormatItem> items;
    scan(text, "((?:[us](?:8|16|32|64))En([[:digit:]]+)|flt|dbl)[[:space:]]*",
         [&](const Poco::RegularExpression::MatchVec& m) { items.push_back(typedItem(text, m)); });
    return items;
}

double readBinaryElement(const char* bytes, std::int32_t byteWidth, std::int32_t kind,
                         bool bigEndian)
{
    const bool isUnsigned = kind == binaryUnsigned;
    switch (byteWidth)
    {
    case 2:
    {
        const auto bits = static_cast<std::uint16_t>(loadBytes(bytes, 2, bigEndian));
        return isUnsigned ? double(bits) : double(static_cast<std::int16_t>(bits));
    }
    case 4:
    {
        const auto bits = static_cast<std::uint32_t>(loadBytes(bytes, 4, bigEndian));
        if (kind == binaryFloat)
        {
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        return isUnsigned ? double(bits) : double(static_cast<std::int32_t>(bits));
    }
    case 8:
    {
        const std::uint64_t bits = loadBytes(bytes, 8, bigEndian);
        if (kind == binaryFloat)
        {
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        return isUnsigned ? double(bits) : double(static_cast<std::int64_t>(bits));
    }
    default:
    {
        const auto bits = static_cast<std::uint8_t>(bytes[0]);
        return isUnsigned ? double(bits) : double(static_cast<std::int8_t>(bits));
    }
    }
}

BinaryRunReader binaryRunReader(std::int32_t byteWidth, std::int32_t kind, bool bigEndian)
{
#if defined(POCO_ARCH_BIG_ENDIAN)
    const bool swap = !bigEndian;
#else
    const bool swap = bigEndian;
#endif
    const bool isUnsigned = kind == binaryUnsigned;
    switch (byteWidth)
    {
    case 2:
        return isUnsigned ? runReader<std::uint16_t, std::uint16_t>(swap)
                          : runReader<std::uint16_t, std::int16_t>(swap);
    case 4:
        if (kind == binaryFloat)
            return runReader<std::uint32_t, float>(swap);
        return isUnsigned ? runReader<std::uint32_t, std::uint32_t>(swap)
                          : runReader<std::uint32_t, std::int32_t>(swap);
    case 8:
        if (kind == binaryFloat)
            return runReader<std::uint64_t, double>(swap);
        return isUnsigned ? runReader<std::uint64_t, std::uint64_t>(swap)
                          : runReader<std::uint64_t, std::int64_t>(swap);
    default:
        return isUnsigned ? runReader<std::uint8_t, std::uint8_t>(swap)
                          : runReader<std::uint8_t, std::int8_t>(swap);
    }
}

void readBinaryElements(const char* bytes, std::int32_t byteWidth, std::int32_t kind,
                        bool bigEndian, double factor, double* out, std::ptrdiff_t count,
                        std::ptrdiff_t step)
{
    binaryRunReader(byteWidth, kind, bigEndian)(bytes, factor, out, count, step);
}

void writeBinaryElement(std::string& out, double x, std::int32_t byteWidth, std::int32_t kind,
                        bool bigEndian)
{
    if (kind == binaryFloat && byteWidth == 4)
    {
        const float f = static_cast<float>(x);
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        storeBytes(out, bits, 4, bigEndian);
        return;
    }
    if (kind == binaryFloat && byteWidth == 8)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        storeBytes(out, bits, 8, bigEndian);
        return;
    }
    const bool wide = byteWidth == 8 || (byteWidth == 4 && kind == binaryUnsigned);
    const std::uint64_t bits =
        wide ? static_cast<std::uint64_t>(truncated<std::int64_t>(x))
             : static_cast<std::uint64_t>(static_cast<std::int64_t>(truncated<std::int32_t>(x)));
    storeBytes(out, bits, byteWidth, bigEndian);
}

} // namespace Blocks
} // namespace Weft
