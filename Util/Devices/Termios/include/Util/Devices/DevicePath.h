// The device path of a serial port name, the same for every block that opens
// a port by name.
#pragma once

#include <string>

namespace Util
{
namespace Devices
{

// Port names are device names under /dev; a name that starts with "/" is a
// whole path already.
inline std::string devicePath(const std::string& name)
{
    return !name.empty() && name[0] == '/' ? name : "/dev/" + name;
}

} // namespace Devices
} // namespace Util
