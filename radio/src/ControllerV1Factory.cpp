#include "Tidelink/ControllerV1Factory.h"

#include "Tidelink/ControllerV1.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"

namespace Tidelink
{

ControllerV1Factory::ControllerV1Factory(const std::string& serialNumber)
    : _serialNumber(serialNumber)
{
}

ControllerV1Factory::~ControllerV1Factory() = default;

Poco::AutoPtr<Poco::DeviceIO::Channel> ControllerV1Factory::createChannel()
{
    using namespace Poco::DeviceIO::Ftd2xx;
    Poco::AutoPtr<Ftd2xxConfig> config(
        new Ftd2xxConfig(_serialNumber, 2000000, 8, 0, 0, 0, 0, 0, 4096, getTimeout(), 2));
    return new Ftd2xxChannel(config);
}

Controller* ControllerV1Factory::createController(Protocol* protocol)
{
    return new ControllerV1(protocol);
}

Poco::Any ControllerV1Factory::getProperty(const std::string& name) const
{
    if (name == "PID")
        return 0x6001;
    if (name == "VID")
        return 0x0403;
    if (name == "Timeout")
        return getTimeout();
    return {};
}

} // namespace Tidelink
