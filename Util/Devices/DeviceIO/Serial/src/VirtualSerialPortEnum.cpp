#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include "SysfsTty.h"
#include "Util/Devices/DevicePath.h"
#include "Util/Devices/TermiosPort.h"

#include <Poco/Exception.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace
{

bool matches(const std::string& root, const std::string& tty, int vendorId, int productId)
{
    const std::optional<std::filesystem::path> usb = SysfsTty::usbDeviceOf(root, tty);
    if (!usb)
        return false;
    const std::optional<unsigned> vendor = SysfsTty::readHexFile(*usb / "idVendor");
    const std::optional<unsigned> product = SysfsTty::readHexFile(*usb / "idProduct");
    return vendor && product && static_cast<int>(*vendor) == vendorId &&
           static_cast<int>(*product) == productId;
}

} // namespace

bool isPortInUse(const std::string& portName)
{
    Util::Devices::TermiosPort port;
    try
    {
        port.open(Util::Devices::devicePath(portName));
        port.close();
    }
    catch (const Util::Devices::PortError&)
    {
        return true;
    }
    return false;
}

VirtualSerialPortEnum::DeviceInfo::DeviceInfo(const std::string& portName_, bool inUse_)
    : portName(portName_), inUse(inUse_)
{
}

VirtualSerialPortEnum::DeviceInfo::~DeviceInfo() = default;

VirtualSerialPortEnum::VirtualSerialPortEnum(int vendorId, int productId,
                                             const std::string& /*manufacturer*/,
                                             const std::string& /*description*/,
                                             const std::string& root)
{
    for (const std::string& tty : SysfsTty::ttysWithDevice(root))
    {
        try
        {
            if (!matches(root, tty, vendorId, productId))
                continue;
            const std::string portName = SysfsTty::underRoot(root, "/dev/" + tty);
            _devices.emplace_back(portName, isPortInUse(portName));
        }
        catch (const Poco::Exception&)
        {
            // A device that cannot be read is left out, as a missing one.
        }
    }
}

VirtualSerialPortEnum::~VirtualSerialPortEnum() = default;

const VirtualSerialPortEnum::DeviceInfo& VirtualSerialPortEnum::at(std::size_t index) const
{
    if (index >= _devices.size())
        throw std::out_of_range("invalid vector<T> subscript");
    return _devices[index];
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
