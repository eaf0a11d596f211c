// Bytes as lower-case hexadecimal text without blanks, and back, for the
// tables the tests read and the calls the recording device notes.
#pragma once

#include <Poco/NumberParser.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace HubTest
{

inline std::string toHex(const void* data, std::size_t size)
{
    static const char digits[] = "0123456789abcdef";
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
    std::string text;
    for (std::size_t i = 0; bytes && i < size; ++i)
    {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Poco::SyntaxException for a text that is not hexadecimal.
inline std::vector<std::uint8_t> fromHex(const std::string& text)
{
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(Poco::NumberParser::parseHex(text.substr(i, 2))));
    return bytes;
}

} // namespace HubTest
