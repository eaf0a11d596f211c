// A generation-1 controller, by the serial number of its FTDI chip.
#pragma once

#include "Tidelink/ControllerFactory.h"

namespace Tidelink
{

// Answers for one generation-1 controller from constants and the serial number it keeps; the
// protected destructor means an instance lives on the heap, is held by an AutoPtr and ends when
// its last reference is released.
class ControllerV1Factory : public ControllerFactory
{
public:
    explicit ControllerV1Factory(const std::string& serialNumber);

    int getTimeout() const override { return 200; }
    int getGeneration() const override { return 1; }
    std::string getDeviceName() const override { return _serialNumber; }
    Poco::AutoPtr<Poco::DeviceIO::Channel> createChannel() override;
    Controller* createController(Protocol* protocol) override;
    Poco::Any getProperty(const std::string& name) const override;

protected:
    ~ControllerV1Factory() override;

private:
    std::string _serialNumber;
};

} // namespace Tidelink
