// Intel HEX records read from a text: each record must start with ":", every
// byte is two hexadecimal digits and the record's bytes must sum to 0 modulo
// 256 (the checksum). Blanks, tabs, CR and LF are skipped before every
// character. Raises Poco::DataFormatException naming what was wrong.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tidelink
{

class IntelHexReader
{
public:
    struct Record
    {
        int type = 0;
        std::uint16_t address = 0;
        std::vector<std::uint8_t> data;
    };

    explicit IntelHexReader(const std::string& text);

    // The next record; raises at the end of the text too.
    Record next();

private:
    char nextChar();
    std::uint8_t nextByte();

    const std::string& _text;
    std::size_t _position = 0;
};

} // namespace Tidelink
