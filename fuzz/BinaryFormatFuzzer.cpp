// The binary record format language on any text, then one record of any
// bytes through the format it accepted. An accepted format has at most the
// element limit in all, and its length is the sum of its items; integer
// elements without a scale write back to the bytes they were read from.
#include "FuzzCheck.h"

#include "Weft/Blocks/BinaryFormat.h"
#include "Weft/Blocks/DataSizedMatrix.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace Weft::Blocks;

namespace
{

// Reads the record item by item in the format's order and, for unscaled
// integers up to 32 bits (exact as doubles), writes each value back.
void decodeRecord(const DecoderFormat& format, const std::string& record, bool bigEndian)
{
    const char* bytes = record.data();
    for (const BinaryFormatItem& item : format.items)
    {
        const std::int64_t count = std::int64_t(item.rows) * item.cols;
        std::vector<double> values(static_cast<std::size_t>(count));
        readBinaryElements(bytes, item.byteWidth, item.kind, bigEndian,
                           1.0 / binaryScale(item.fractionBits), values.data(), count, 1);
        if (item.kind != binaryFloat && item.fractionBits == 0 && item.byteWidth <= 4)
        {
            std::string written;
            for (double value : values)
                writeBinaryElement(written, value, item.byteWidth, item.kind, bigEndian);
            FUZZ_CHECK(written == std::string(bytes, written.size()));
        }
        bytes += count * item.byteWidth;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    // The first line is the format; the rest, the record.
    const std::size_t lineEnd = input.find('\n');
    const std::string text = input.substr(0, lineEnd);
    const std::string record = lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1);
    try
    {
        scanFormatterFormat(text);
    }
    catch (const Poco::SyntaxException&)
    {
    }
    DecoderFormat format;
    try
    {
        format = scanDecoderFormat(text);
    }
    catch (const Poco::SyntaxException&)
    {
        return 0;
    }
    std::int64_t elements = 0;
    std::int64_t length = 0;
    for (const BinaryFormatItem& item : format.items)
    {
        FUZZ_CHECK(item.rows >= 0 && item.cols >= 0);
        FUZZ_CHECK(item.byteWidth == 1 || item.byteWidth == 2 || item.byteWidth == 4 ||
                   item.byteWidth == 8);
        elements += std::int64_t(item.rows) * item.cols;
        length += std::int64_t(item.rows) * item.cols * item.byteWidth;
    }
    FUZZ_CHECK(elements <= maxDataElements);
    FUZZ_CHECK(length == format.recordLength);
    if (record.size() == static_cast<std::size_t>(format.recordLength))
        for (bool bigEndian : {false, true})
            decodeRecord(format, record, bigEndian);
    return 0;
}
