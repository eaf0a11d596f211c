// Byte strings for device tests, written as the numbers of their bytes.
#pragma once

#include <Poco/Exception.h>

#include <cctype>
#include <initializer_list>
#include <string>

namespace DeviceIOTest
{

inline std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

// "0a1bff" as its bytes. Poco::SyntaxException for a text that is not pairs
// of hexadecimal digits: a mistyped table cell must not shorten a payload
// without a word.
inline std::string fromHex(const std::string& hex)
{
    if (hex.size() % 2 != 0)
        throw Poco::SyntaxException("hexadecimal bytes need two digits each", hex);
    const auto digit = [&hex](std::size_t at) {
        const unsigned char c = static_cast<unsigned char>(hex[at]);
        if (!std::isxdigit(c))
            throw Poco::SyntaxException("not a hexadecimal digit", hex);
        return std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10;
    };
    std::string bytes;
    for (std::size_t at = 0; at < hex.size(); at += 2)
        bytes += static_cast<char>(digit(at) * 16 + digit(at + 1));
    return bytes;
}

} // namespace DeviceIOTest
