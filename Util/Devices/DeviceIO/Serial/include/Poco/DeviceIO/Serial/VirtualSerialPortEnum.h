// The serial ports of the present USB devices with given vendor and product
// identifiers, read from sysfs: a snapshot taken by the constructor, each port
// with whether it could be opened at that moment.
#pragma once

#include <string>
#include <vector>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

// True when the port cannot be opened exclusively now: missing, or held.
bool isPortInUse(const std::string& portName);

class VirtualSerialPortEnum
{
public:
    class DeviceInfo
    {
    public:
        DeviceInfo() = default;
        DeviceInfo(const std::string& portName, bool inUse);
        DeviceInfo(const DeviceInfo&) = default;
        DeviceInfo& operator=(const DeviceInfo&) = default;
        virtual ~DeviceInfo();

        // The device path under the root ("/dev/ttyACM0" on the system itself).
        std::string portName;
        std::string description;
        bool inUse = false;
    };

    // Matches the two identifiers only; manufacturer and description are not
    // consulted. root is the folder that holds sys/ and dev/. Never throws a
    // Poco::Exception: a device that cannot be read is left out.
    VirtualSerialPortEnum(int vendorId, int productId, const std::string& manufacturer,
                          const std::string& description, const std::string& root = "/");
    virtual ~VirtualSerialPortEnum();

    std::size_t count() const { return _devices.size(); }
    // Raises std::out_of_range past the end.
    const DeviceInfo& at(std::size_t index) const;

private:
    std::vector<DeviceInfo> _devices;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
