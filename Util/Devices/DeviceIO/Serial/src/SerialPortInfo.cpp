#include "Poco/DeviceIO/Serial/SerialPortInfo.h"

#include "SysfsTty.h"

#include <optional>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

std::vector<SerialPortInfo> listSerialPorts(const std::string& root)
{
    std::vector<SerialPortInfo> ports;
    for (const std::string& tty : SysfsTty::ttysWithDevice(root))
    {
        SerialPortInfo port;
        port.tty = tty;
        port.devicePath = "/dev/" + tty;
        if (const std::optional<std::filesystem::path> usb = SysfsTty::usbDeviceOf(root, tty))
        {
            const std::optional<unsigned> vendor = SysfsTty::readHexFile(*usb / "idVendor");
            const std::optional<unsigned> product = SysfsTty::readHexFile(*usb / "idProduct");
            if (vendor && product)
            {
                port.isUsb = true;
                port.vendorId = *vendor;
                port.productId = *product;
                port.serialNumber = SysfsTty::readTextFile(*usb / "serial").value_or("");
                port.product = SysfsTty::readTextFile(*usb / "product").value_or("");
            }
        }
        ports.push_back(port);
    }
    return ports;
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
