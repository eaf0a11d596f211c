// Byte strings for device tests, written as the numbers of their bytes.
#pragma once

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

} // namespace DeviceIOTest
