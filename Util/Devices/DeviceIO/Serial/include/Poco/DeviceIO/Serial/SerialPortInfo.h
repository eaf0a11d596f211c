// The serial ports present, with what sysfs tells of the USB device behind
// each: for a port chooser that names ports and recognises adapters.
#pragma once

#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

struct SerialPortInfo
{
    std::string tty;        // "ttyUSB0"
    std::string devicePath; // "/dev/ttyUSB0", as the system names it (also under a fake root)
    bool isUsb = false;     // the ids and texts below come from a USB device
    unsigned vendorId = 0;
    unsigned productId = 0;
    std::string serialNumber; // empty when the device has none
    std::string product;      // the device's product text; empty when none
};

// Every tty that sysfs ties to a device, in name order. root holds sys/
// (tests point it at a fake tree). Never throws for a missing or odd entry.
std::vector<SerialPortInfo> listSerialPorts(const std::string& root = "/");

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
