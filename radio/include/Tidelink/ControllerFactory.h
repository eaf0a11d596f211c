// One attached radio controller as the enumeration found it: makes its byte
// channel and its controller object.
#pragma once

#include "Poco/DeviceIO/Channel.h"

#include <Poco/Any.h>
#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>

#include <string>

namespace Tidelink
{

class Controller;
class Protocol;

class ControllerFactory : public Poco::RefCountedObject
{
public:
    virtual int getTimeout() const = 0;
    virtual int getGeneration() const = 0;
    virtual std::string getDeviceName() const = 0;
    // Opens the device; errors opening it reach the caller.
    virtual Poco::AutoPtr<Poco::DeviceIO::Channel> createChannel() = 0;
    // The caller owns the controller.
    virtual Controller* createController(Protocol* protocol) = 0;
    // "VID", "PID", "Timeout" (ints) and, for a port, "PortName"; other names: empty.
    virtual Poco::Any getProperty(const std::string& name) const = 0;

protected:
    ~ControllerFactory() override;
};

} // namespace Tidelink
