#include "Tidelink/ControllerFactory.h"
#include "Tidelink/ControllerV1.h"
#include "Tidelink/ControllerV1Factory.h"
#include "Tidelink/ControllerV2.h"
#include "Tidelink/ControllerV2Factory.h"

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"
#include "Poco/DeviceIO/Serial/SerialChannel.h"

namespace Tidelink
{

ControllerFactory::~ControllerFactory() = default;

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

ControllerV2Factory::ControllerV2Factory(const std::string& portName,
                                         const std::string& description)
    : _portName(portName), _description(description)
{
}

ControllerV2Factory::~ControllerV2Factory() = default;

Poco::AutoPtr<Poco::DeviceIO::Channel> ControllerV2Factory::createChannel()
{
    using namespace Poco::DeviceIO::Serial;
    Poco::AutoPtr<SerialConfig> config(new SerialConfig(_portName, -1, 8, 'N', 0, 0, 0, 19, 25,
                                                        false, 4, 4096, getTimeout()));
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
