// The serial ports a user may choose from: every tty that sysfs ties to a
// device, and the Bluetooth serial links, as device paths in sorted order.
#pragma once

#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

class SerialPortList
{
public:
    // root is the folder that holds sys/ and dev/; tests point it at a fake tree.
    explicit SerialPortList(const std::string& root = "/");

    // Device paths under the root: "/dev/ttyUSB0", "/dev/rfcomm0".
    const std::vector<std::string>& names() const { return _names; }

private:
    std::vector<std::string> _names;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
