// The serial number of the USB device behind a serial port, as sysfs shows it:
// how a USB-UART the vendor library lists by serial number is matched to its tty.
#pragma once

#include <string>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

// root holds sys/ (tests point it at a fake tree); the port is a device path
// or name ("/dev/ttyUSB0", "ttyUSB0"). Empty when the port has no USB device
// with a serial number.
std::string usbSerialNumberOf(const std::string& root, const std::string& port);

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
