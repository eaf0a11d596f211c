#include "Tidelink/ControllerV2Factory.h"

#include "Tidelink/ControllerV2.h"

#include "Poco/DeviceIO/Serial/SerialChannel.h"

namespace Tidelink
{

ControllerV2Factory::ControllerV2Factory(const std::string& portName,
                                         const std::string& description)
    : _portName(portName), _description(description)
{
}

ControllerV2Factory::~ControllerV2Factory() = default;

Poco::AutoPtr<Poco::DeviceIO::Channel> ControllerV2Factory::createChannel()
{
    using namespace Poco::DeviceIO::Serial;
    Poco::AutoPtr<SerialConfig> config(
        new SerialConfig(_portName, -1, 8, 'N', 0, 0, 0, 19, 25, false, 4, 4096, getTimeout()));
    return new SerialChannel(config);
}

Controller* ControllerV2Factory::createController(Protocol* protocol)
{
    return new ControllerV2(protocol);
}

Poco::Any ControllerV2Factory::getProperty(const std::string& name) const
{
    if (name == "VID")
        return 0x0483;
    if (name == "PID")
        return 0xA027;
    if (name == "Timeout")
        return getTimeout();
    if (name == "PortName")
        return _portName;
    return {};
}

} // namespace Tidelink
