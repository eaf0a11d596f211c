// The binary record format language: a format text names a run of numeric
// items (fixed-width integers with a fixed-point scale, or IEEE floats), each
// of which maps to one matrix. Formats come from users and saved flows, so
// the scanners bound every count they accept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Weft
{
namespace Blocks
{

// Element kinds; also the index of the number blocks' "type" labels.
enum BinaryKind : std::int32_t
{
    binarySigned = 0,
    binaryUnsigned = 1,
    binaryFloat = 2
};

struct BinaryFormatItem
{
    std::int32_t kind = binarySigned;
    std::int32_t byteWidth = 4;
    std::int32_t fractionBits = 0;
    std::int32_t rows = 0;
    std::int32_t cols = 0;
};

struct DecoderFormat
{
    std::vector<BinaryFormatItem> items;
    std::int32_t recordLength = 0;
};

// Both throw Poco::SyntaxException for a number beyond 32 bits ("Not a valid
// integer: <digits>"), a scale exponent above 63 ("Not a valid scale
// exponent: <digits>") and, for the decoder, items of more than
// maxDataElements elements together ("Format of more than 67108864
// elements"). Text that forms no item is skipped.
DecoderFormat scanDecoderFormat(const std::string& text);
std::vector<BinaryFormatItem> scanFormatterFormat(const std::string& text);

// (byteWidth, kind) of "flt", "dbl" or u8 ... s64; Poco::SyntaxException for
// anything else.
std::pair<std::int32_t, std::int32_t> parseTypeToken(const std::string& token);

// 2^fractionBits, exact for 0 to 63.
double binaryScale(std::int32_t fractionBits);

// Reads byteWidth bytes (1, 2, 4 or 8) at bytes in the given order; the raw
// value, unscaled.
double readBinaryElement(const char* bytes, std::int32_t byteWidth, std::int32_t kind,
                         bool bigEndian);

// Reads count elements from consecutive bytes into out[0], out[step], ...,
// each raw value multiplied by factor.
using BinaryRunReader = void (*)(const char* bytes, double factor, double* out,
                                 std::ptrdiff_t count, std::ptrdiff_t step);

// The reader of one kind and width (1, 2, 4 or 8) in the given byte order,
// chosen once for many records.
BinaryRunReader binaryRunReader(std::int32_t byteWidth, std::int32_t kind, bool bigEndian);

// Reads count elements of one kind and width from consecutive bytes into
// out[0], out[step], ..., each raw value multiplied by factor.
void readBinaryElements(const char* bytes, std::int32_t byteWidth, std::int32_t kind,
                        bool bigEndian, double factor, double* out, std::ptrdiff_t count,
                        std::ptrdiff_t step);

// Appends the element's bytes; integers are truncated toward zero and wrap to
// the element's width, NaN and values beyond the intermediate integer become
// its minimum.
void writeBinaryElement(std::string& out, double x, std::int32_t byteWidth, std::int32_t kind,
                        bool bigEndian);

} // namespace Blocks
} // namespace Weft
