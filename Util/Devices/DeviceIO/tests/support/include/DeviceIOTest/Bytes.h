// Byte strings for device tests, written as the numbers of their bytes.
#pragma once

#include <Poco/NumberParser.h>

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

// "0a1bff" as its bytes; a trailing odd digit is ignored.
inline std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t at = 0; at + 1 < hex.size(); at += 2)
        bytes += static_cast<char>(Poco::NumberParser::parseHex(hex.substr(at, 2)));
    return bytes;
}

} // namespace DeviceIOTest
