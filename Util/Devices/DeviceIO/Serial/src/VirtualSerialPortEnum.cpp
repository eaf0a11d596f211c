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
namespace fs = std::filesystem;

// The tty's device is an interface (ttyACM) or a port below one (ttyUSB):
// the USB device is at most two folders up.
constexpr int kUsbDeviceLevels = 3;

bool isInside(const fs::path& folder, const fs::path& top)
{
    const std::string inner = folder.string();
    const std::string outer = top.string();
    return inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
           inner[outer.size()] == '/';
}

// The USB device above the tty's device with both identifier files.
std::optional<fs::path> usbDeviceOf(const fs::path& device, const fs::path& sysTop)
{
    fs::path folder = device;
    for (int level = 0; level < kUsbDeviceLevels && isInside(folder, sysTop); ++level)
    {
        std::error_code error;
        if (fs::exists(folder / "idVendor", error) && fs::exists(folder / "idProduct", error))
            return folder;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

bool matches(const std::string& root, const std::string& tty, int vendorId, int productId)
{
    std::error_code error;
    const fs::path sysTop = fs::canonical(SysfsTty::underRoot(root, "/sys"), error);
    if (error)
        return false;
    const std::optional<fs::path> device = SysfsTty::deviceFolder(root, tty);
    if (!device)
        return false;
    const std::optional<fs::path> usb = usbDeviceOf(*device, sysTop);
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
