// Reads one 16-bit register value.
#pragma once

#include "Tidelink/Command.h"

#include <cstdint>

namespace Tidelink
{

class ReadRegisterCommand : public Command
{
public:
    // The value goes to *result when a reply names this code and register.
    ReadRegisterCommand(const std::string& prefix, std::uint8_t code, std::uint8_t address,
                        int* result);

    using Command::execute;
    bool execute(Poco::DeviceIO::Channel& channel, std::ostream& log) override;

private:
    std::string _prefix;
    std::string _body;
    int* _result;
};

} // namespace Tidelink
