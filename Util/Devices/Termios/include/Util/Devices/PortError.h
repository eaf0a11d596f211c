// A failed call on a serial port: which step failed and the system's error
// number, for the port classes to turn into their own exceptions and texts.
#pragma once

#include <Poco/Exception.h>

namespace Util
{
namespace Devices
{

class PortError : public Poco::IOException
{
public:
    enum class Step
    {
        Open,
        ReadSettings,
        ApplySettings,
        Read,
        Write,
        Flush,
        Close
    };

    PortError(Step step, int errorNumber);

    Step step() const { return _step; }
    int errorNumber() const { return code(); }

    const char* name() const noexcept override;
    const char* className() const noexcept override;
    Poco::Exception* clone() const override;
    void rethrow() const override;

private:
    Step _step;
};

} // namespace Devices
} // namespace Util
