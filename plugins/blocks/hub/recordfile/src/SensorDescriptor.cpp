#include "Hub/SensorFile/SensorDescriptor.h"

#include <Poco/NumberParser.h>

#include <cmath>
#include <cstring>

namespace Hub
{
namespace SensorFile
{

namespace
{

bool readDouble(const std::string& text, double& value)
{
    return Poco::NumberParser::tryParseFloat(text, value, '.', ',');
}

// An integer item's value from its text, as the 64 bits it is stored in.
bool readInteger(const Util::DataFormat::Item& item, const std::string& text, std::uint64_t& bits)
{
    if (item.kind == Util::DataFormat::Unsigned)
    {
        if (item.size == 8)
        {
            Poco::UInt64 value = 0;
            if (!Poco::NumberParser::tryParseUnsigned64(text, value))
                return false;
            bits = value;
            return true;
        }
        unsigned value = 0;
        if (!Poco::NumberParser::tryParseUnsigned(text, value))
            return false;
        bits = value;
        return true;
    }
    if (item.size == 8)
    {
        Poco::Int64 value = 0;
        if (!Poco::NumberParser::tryParse64(text, value))
            return false;
        bits = static_cast<std::uint64_t>(value);
        return true;
    }
    int value = 0;
    if (!Poco::NumberParser::tryParse(text, value))
        return false;
    bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
    return true;
}

void append(std::vector<std::uint8_t>& bytes, std::uint64_t bits, int size, bool bigEndian)
{
    for (int i = 0; i < size; ++i)
    {
        const int shift = 8 * (bigEndian ? size - 1 - i : i);
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    }
}

std::size_t valueCount(const Util::DataFormat& format)
{
    return static_cast<std::size_t>(format.getValueCount());
}

} // namespace

SensorDescriptor::SensorDescriptor(std::uint32_t id, std::string name, std::string format)
    : _id(id), _name(std::move(name)), _formatText(std::move(format))
{
    _format.parseEvent(_formatText);
}

SensorDescriptor::SensorDescriptor(const SensorDescriptor& other)
    : SensorDescriptor(other._id, other._name, other._formatText)
{
}

SensorDescriptor& SensorDescriptor::operator=(const SensorDescriptor& other)
{
    _id = other._id;
    _name = other._name;
    _formatText = other._formatText;
    _format.parseEvent(_formatText);
    return *this;
}

std::size_t SensorDescriptor::byteSize(bool includeSkipped) const
{
    std::size_t size = 0;
    for (const Util::DataFormat::Item& item : _format.items)
        if (includeSkipped || !item.prefixed)
            size += static_cast<std::size_t>(item.size);
    return size;
}

bool SensorDescriptor::decode(const std::uint8_t* bytes, std::size_t size,
                              std::vector<DataValue>& values) const
{
    if (!isValid())
        return false;
    // A payload shorter than the format would leave values missing.
    return _format.decode(bytes, size, values, false) == size && size == byteSize(true);
}

bool SensorDescriptor::encode(const std::vector<std::string>& texts,
                              std::vector<std::uint8_t>& bytes) const
{
    if (!isValid() || texts.size() != valueCount(_format))
        return false;
    std::vector<std::uint8_t> encoded;
    std::size_t next = 0;
    for (const Util::DataFormat::Item& item : _format.items)
    {
        if (item.prefixed)
        {
            encoded.insert(encoded.end(), static_cast<std::size_t>(item.size), 0);
            continue;
        }
        const std::string& text = texts[next++];
        if (item.kind == Util::DataFormat::Float)
        {
            double value = 0.0;
            if (!readDouble(text, value))
                return false;
            std::uint8_t raw[8];
            if (item.size == 4)
            {
                const float single = static_cast<float>(value);
                std::memcpy(raw, &single, 4);
            }
            else
                std::memcpy(raw, &value, 8);
            encoded.insert(encoded.end(), raw, raw + item.size);
            continue;
        }
        std::uint64_t bits = 0;
        if (item.fractionBits > 0)
        {
            double value = 0.0;
            if (!readDouble(text, value))
                return false;
            const double scaled = std::ldexp(value, item.fractionBits);
            // Outside 64 bits the conversion means nothing: refuse it.
            if (!(std::fabs(scaled) < 9.2233720368547758e18))
                return false;
            bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(scaled));
        }
        else if (!readInteger(item, text, bits))
            return false;
        append(encoded, bits, item.size, item.bigEndian != 0);
    }
    bytes.swap(encoded);
    return true;
}

bool SensorDescriptor::parseValues(const std::vector<std::string>& texts,
                                   std::vector<DataValue>& values) const
{
    if (!isValid() || texts.size() != valueCount(_format))
        return false;
    std::vector<DataValue> parsed;
    std::size_t next = 0;
    for (const Util::DataFormat::Item& item : _format.items)
    {
        if (item.prefixed)
            continue;
        const std::string& text = texts[next++];
        DataValue value;
        if (item.kind == Util::DataFormat::Float || item.fractionBits > 0)
        {
            value.kind = Util::DataFormat::Float;
            if (!readDouble(text, value.value.d))
                return false;
        }
        else
        {
            std::uint64_t bits = 0;
            if (!readInteger(item, text, bits))
                return false;
            value.kind = item.kind;
            value.value.u = bits;
        }
        parsed.push_back(value);
    }
    values.swap(parsed);
    return true;
}

} // namespace SensorFile
} // namespace Hub
