/*
 * Turns the text of a data format into the list of items to decode and the definition of the data
 * they produce. Every item is checked before its type word is built, and the byte and value counts
 * are then read from the finished list.
 */
#include "Bench/AST/DataDefinition.h"

#include "Util/DataFormat.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{
namespace AST
{

namespace
{

// The firmware decodes these items only; the first other one names the failure.
void checkDecodable(const Util::DataFormat::Item& item, const std::string& text)
{
    // Zero fraction bits means a plain number; otherwise only 16 or 30 are accepted.
    if (item.fractionBits != 0 && item.fractionBits != 16 && item.fractionBits != 30)
        throw Poco::DataFormatException("Unsupported fixed-point precision from format '" + text +
                                        "'");
    if (item.bigEndian)
        throw Poco::DataFormatException("Unsupported big-endian values from format '" + text + "'");
    if (item.size != 1 && item.size != 2 && item.size != 4)
        throw Poco::DataFormatException("Unsupported value length from format '" + text + "'");
}

std::uint32_t wordOf(const Util::DataFormat::Item& item)
{
    // A float has one fixed word, so its size and fraction are not looked at.
    if (item.kind == Util::DataFormat::Float)
        return FloatWord;
    const std::uint32_t fraction = static_cast<std::uint32_t>(item.fractionBits);
    // An unsigned item of 2 bytes without fraction becomes Integer | UnsignedBit | 2 << SizeShift.
    // The fields are not masked, so checkDecodable must have accepted the item first.
    return (fraction ? FixedPoint : Integer) |
           (item.kind == Util::DataFormat::Unsigned ? UnsignedBit : 0u) |
           (static_cast<std::uint32_t>(item.size) << SizeShift) | (fraction << FractionShift);
}

} // namespace

int getByteLength(const DataFormatDefinition& format)
{
    int bytes = 0;
    // Items without a value count too, since they still occupy bytes in the data.
    for (const FormatItem& item : format.items)
        bytes += byteSizeOf(item.type.word);
    return bytes;
}

int getValueCount(const DataFormatDefinition& format)
{
    return static_cast<int>(std::count_if(format.items.begin(), format.items.end(),
                                          [](const FormatItem& item) { return item.hasValue; }));
}

void parseDataFormat(DataFormatDefinition& definition, const std::string& text)
{
    Util::DataFormat format;
    // A syntax error leaves the definition untouched. An item refused later in the loop throws
    // when the definition is already partly filled.
    if (!format.parse(text))
        throw Poco::SyntaxException("Wrong data decoder format '" + text + "'");
    definition.formatText = text;
    definition.items.clear();
    const int values = format.getValueCount();
    definition.definition.type = DataType();
    if (values > 0)
    {
        // Whatever the item types, the decoded values form a row of floats: three values give 1x3,
        // a single one a scalar.
        definition.definition.type.word = FloatWord;
        definition.definition.size.set(1, values);
    }
    else
    {
        // With no value to deliver, the data only tells that something arrived, so it is a boolean
        // of default size.
        definition.definition.type.word = BooleanWord;
        definition.definition.size = DataSize();
    }
    for (const Util::DataFormat::Item& item : format.items)
    {
        checkDecodable(item, text);
        FormatItem decoded;
        decoded.type.word = wordOf(item);
        // A prefixed item stays in the list to keep the byte positions right, but yields no value.
        decoded.hasValue = !item.prefixed;
        definition.items.push_back(decoded);
    }
}

} // namespace AST
} // namespace Bench
