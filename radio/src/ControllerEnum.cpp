#include "Tidelink/ControllerEnum.h"

#include "Tidelink/ControllerV1Factory.h"
#include "Tidelink/ControllerV2Factory.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDeviceList.h"
#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include <Poco/Exception.h>

#include <stdexcept>

namespace Tidelink
{
namespace
{

constexpr int kVendor = 0x0483;
constexpr int kProduct = 0xA027;

} // namespace

ControllerEnum::ControllerEnum(bool onlyFree, const std::string& root)
{
    try
    {
        Poco::DeviceIO::Serial::VirtualSerialPortEnum ports(kVendor, kProduct, "CALVEX SA",
                                                            "TMBLCTRL", root);
        for (std::size_t i = 0; i < ports.count(); ++i)
        {
            const auto& port = ports.at(i);
            if (!(onlyFree && port.inUse))
                _factories.emplace_back(new ControllerV2Factory(port.portName, port.description));
        }
    }
    catch (const Poco::Exception&)
    {
        // Keeps the ports found so far and lists the FTDI devices still.
    }
    try
    {
        Poco::DeviceIO::Ftd2xx::Ftd2xxDeviceList devices;
        for (std::size_t i = 0; i < devices.count(); ++i)
        {
            const auto& device = devices.at(i);
            if (!(onlyFree && device.opened))
                _factories.emplace_back(new ControllerV1Factory(device.serialNumber));
        }
    }
    catch (const Poco::Exception&)
    {
        // No FTDI library: the ports found stay listed.
    }
}

ControllerEnum::~ControllerEnum() = default;

Poco::AutoPtr<ControllerFactory> ControllerEnum::get(std::size_t index) const
{
    if (index >= _factories.size())
        throw std::out_of_range("no radio controller at that index");
    return _factories[index];
}

} // namespace Tidelink
