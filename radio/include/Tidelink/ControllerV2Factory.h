// A generation-2 controller, by its serial port.
#pragma once

#include "Tidelink/ControllerFactory.h"

namespace Tidelink
{

class ControllerV2Factory : public ControllerFactory
{
public:
    ControllerV2Factory(const std::string& portName, const std::string& description);

    int getTimeout() const override { return 150; }
    int getGeneration() const override { return 2; }
    std::string getDeviceName() const override { return _description; }
    // The port keeps its line speed: the controller is a virtual port.
    Poco::AutoPtr<Poco::DeviceIO::Channel> createChannel() override;
    Controller* createController(Protocol* protocol) override;
    Poco::Any getProperty(const std::string& name) const override;

protected:
    ~ControllerV2Factory() override;

private:
    std::string _portName;
    std::string _description;
};

} // namespace Tidelink
