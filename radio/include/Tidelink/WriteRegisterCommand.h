// Writes one 16-bit register value and, when asked, waits for its echo.
#pragma once

#include "Tidelink/Command.h"

#include <cstdint>

namespace Tidelink
{

class WriteRegisterCommand : public Command
{
public:
    WriteRegisterCommand(const std::string& prefix, std::uint8_t code, std::uint8_t address,
                         std::uint16_t value, bool expectReply);

    using Command::execute;
    // True when the echo came (or none was expected); false on a short write,
    // a time-out, a controller time-out or three other replies.
    bool execute(Poco::DeviceIO::Channel& channel, std::ostream& log) override;

private:
    std::string _prefix;
    std::string _body;
    bool _expectReply;
};

} // namespace Tidelink
