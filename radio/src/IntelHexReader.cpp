#include "IntelHexReader.h"

#include <Poco/Exception.h>

namespace Tidelink
{
namespace
{

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

IntelHexReader::IntelHexReader(const std::string& text) : _text(text) {}

IntelHexReader::Record IntelHexReader::next()
{
    if (nextChar() != ':')
        throw Poco::DataFormatException("Intel HEX record does not start with ':'");
    const std::uint8_t count = nextByte();
    const std::uint8_t high = nextByte();
    const std::uint8_t low = nextByte();
    Record record;
    record.type = nextByte();
    record.address = static_cast<std::uint16_t>(high << 8 | low);
    unsigned sum = count + high + low + static_cast<unsigned>(record.type);
    record.data.reserve(count);
    for (int i = 0; i < count; ++i)
    {
        record.data.push_back(nextByte());
        sum += record.data.back();
    }
    sum += nextByte();
    if ((sum & 0xFF) != 0)
        throw Poco::DataFormatException("Intel HEX record checksum does not match");
    return record;
}

char IntelHexReader::nextChar()
{
    while (_position < _text.size() && isBlank(_text[_position]))
        ++_position;
    if (_position == _text.size())
        throw Poco::DataFormatException(
            "Intel HEX text ends inside a record or before its end record");
    return _text[_position++];
}

std::uint8_t IntelHexReader::nextByte()
{
    const int high = digitValue(nextChar());
    const int low = digitValue(nextChar());
    if (high < 0 || low < 0)
        throw Poco::DataFormatException("Intel HEX byte is not two hexadecimal digits");
    return static_cast<std::uint8_t>(high << 4 | low);
}

} // namespace Tidelink
