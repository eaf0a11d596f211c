#include "Util/DataFormat.h"

#include <Poco/RegularExpression.h>
#include <Poco/StringTokenizer.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace Util
{

namespace
{

// Groups: 1 filler prefix, 2 type word, 3 bit width, 4 fraction bits,
// 5 byte order, 6 repeat count.
const Poco::RegularExpression& tokenPattern()
{
    static const Poco::RegularExpression pattern(
        "^([\\*\\#-])?(float|flt|f|double|dbl|d|(?:(?:u|uint|s|sint|int)(8|16|24|32|40|48|56|64|)"
        "(?:q([0-9]+))?(?:_t)?))(le|be)?(?:[@\\[]([0-9]+)\\]?)?$",
        Poco::RegularExpression::RE_CASELESS | Poco::RegularExpression::RE_DOLLAR_ENDONLY, true);
    return pattern;
}

bool matched(const Poco::RegularExpression::Match& group)
{
    return group.offset != std::string::npos;
}

// Reads the digits of a group; false when the number exceeds limit. The
// grammar guarantees digits only, so only the size needs checking, in 64 bits
// and before any digit could overflow them.
bool readNumber(const std::string& token, const Poco::RegularExpression::Match& group,
                std::int64_t limit, std::int64_t& value)
{
    value = 0;
    for (std::string::size_type i = group.offset; i < group.offset + group.length; ++i)
    {
        value = value * 10 + (token[i] - '0');
        if (value > limit)
            return false;
    }
    return true;
}

char lowerAt(const std::string& token, const Poco::RegularExpression::Match& group)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(token[group.offset])));
}

// Reads one token into item and its repeat count; false when the token is not
// an item of the grammar or would take the record beyond usedBytes' room.
bool readToken(const std::string& token, std::int64_t usedBytes, DataFormat::Item& item,
               std::int64_t& count)
{
    Poco::RegularExpression::MatchVec groups;
    if (tokenPattern().match(token, 0, groups) == 0)
        return false;
    // Groups after the last one that took part are not reported at all.
    groups.resize(7, Poco::RegularExpression::Match{std::string::npos, 0});

    item = DataFormat::Item();
    item.prefixed = matched(groups[1]);
    const char type = lowerAt(token, groups[2]);
    if (type == 'f' || type == 'd')
    {
        item.kind = DataFormat::Float;
        item.size = type == 'f' ? 4 : 8;
    }
    else
    {
        item.kind = type == 'u' ? DataFormat::Unsigned : DataFormat::Signed;
        std::int64_t bits = 32;
        if (matched(groups[3]) && groups[3].length > 0)
            readNumber(token, groups[3], 64, bits); // one of the grammar's widths
        item.size = static_cast<std::int32_t>(bits / 8);
        std::int64_t fractionBits = 0;
        if (matched(groups[4]) && !readNumber(token, groups[4], bits, fractionBits))
            return false;
        item.fractionBits = static_cast<std::int32_t>(fractionBits);
    }
    if (matched(groups[5]))
        item.bigEndian = lowerAt(token, groups[5]) == 'b' ? 1 : 0;

    const std::int64_t room = (DataFormat::maxRecordBytes - usedBytes) / item.size;
    count = 1;
    if (matched(groups[6]))
        return readNumber(token, groups[6], room, count);
    return count <= room;
}

} // namespace

bool DataFormat::parse(const std::string& spec)
{
    items.clear();
    const Poco::StringTokenizer tokens(
        spec, " \t\n", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    std::int64_t recordBytes = 0;
    for (const std::string& token : tokens)
    {
        Item item;
        std::int64_t count = 0;
        if (!readToken(token, recordBytes, item, count))
        {
            items.clear();
            return false;
        }
        recordBytes += count * item.size;
        items.insert(items.end(), static_cast<std::size_t>(count), item);
    }
    return true;
}

bool DataFormat::parseEvent(const std::string& spec)
{
    return parse(spec) && !items.empty();
}

int DataFormat::getValueCount() const
{
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const Item& item) { return !item.prefixed; }));
}

std::size_t DataFormat::getByteSize() const
{
    std::size_t size = 0;
    for (const Item& item : items)
        size += static_cast<std::size_t>(item.size);
    return size;
}

double DataFormat::DataValue::toDouble() const
{
    switch (kind)
    {
    case Unsigned:
        return static_cast<double>(value.u);
    case Signed:
        return static_cast<double>(value.s);
    case Float:
        break;
    }
    return value.d;
}

namespace
{

std::uint64_t readBits(const std::uint8_t* bytes, std::int32_t size, bool bigEndian)
{
    std::uint64_t bits = 0;
    for (std::int32_t j = 0; j < size; ++j)
    {
        const std::uint8_t byte = bigEndian ? bytes[size - 1 - j] : bytes[j];
        bits |= static_cast<std::uint64_t>(byte) << (8 * j);
    }
    return bits;
}

std::int64_t signExtend(std::uint64_t bits, std::int32_t size)
{
    if (size >= 8)
        return static_cast<std::int64_t>(bits);
    const std::uint64_t sign = std::uint64_t(1) << (size * 8 - 1);
    if (bits & sign)
        bits |= ~((sign << 1) - 1);
    return static_cast<std::int64_t>(bits);
}

DataFormat::DataValue decodeItem(const DataFormat::Item& item, std::uint64_t bits, bool asDouble)
{
    DataFormat::DataValue result;
    const double scale = std::ldexp(1.0, -item.fractionBits);
    switch (item.kind)
    {
    case DataFormat::Float:
        result.kind = DataFormat::Float;
        if (item.size == 4)
        {
            const std::uint32_t word = static_cast<std::uint32_t>(bits);
            float value;
            std::memcpy(&value, &word, sizeof value);
            result.value.d = value;
        }
        else
            std::memcpy(&result.value.d, &bits, sizeof bits);
        return result;
    case DataFormat::Signed:
    {
        const std::int64_t value = signExtend(bits, item.size);
        if (item.fractionBits > 0 || asDouble)
        {
            result.kind = DataFormat::Float;
            result.value.d = static_cast<double>(value) * scale;
        }
        else
        {
            result.kind = DataFormat::Signed;
            result.value.s = value;
        }
        return result;
    }
    case DataFormat::Unsigned:
        break;
    }
    if (item.fractionBits > 0 || asDouble)
    {
        result.kind = DataFormat::Float;
        result.value.d = static_cast<double>(bits) * scale;
    }
    else
    {
        result.kind = DataFormat::Unsigned;
        result.value.u = bits;
    }
    return result;
}

} // namespace

std::size_t DataFormat::decode(const std::uint8_t* bytes, std::size_t size,
                               std::vector<DataValue>& values, bool asDouble) const
{
    values.clear();
    std::size_t offset = 0;
    for (const Item& item : items)
    {
        const std::size_t itemSize = static_cast<std::size_t>(item.size);
        if (size - offset < itemSize)
            break;
        const std::uint8_t* at = bytes + offset;
        offset += itemSize;
        if (item.prefixed)
            continue;
        values.push_back(decodeItem(item, readBits(at, item.size, item.bigEndian != 0), asDouble));
    }
    return offset;
}

} // namespace Util
