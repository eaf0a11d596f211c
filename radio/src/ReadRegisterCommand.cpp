#include "Tidelink/ReadRegisterCommand.h"

#include "RegisterExchange.h"

namespace Tidelink
{

ReadRegisterCommand::ReadRegisterCommand(const std::string& prefix, std::uint8_t code,
                                         std::uint8_t address, int* result)
    : _prefix(prefix), _result(result)
{
    _body = {static_cast<char>(code), static_cast<char>(address), '\0', '\0'};
}

bool ReadRegisterCommand::execute(Poco::DeviceIO::Channel& channel, std::ostream& log)
{
    return exchangeRegister(
        channel, _prefix, _body, true,
        [this](const std::string& reply)
        {
            if (reply.compare(0, 2, _body, 0, 2) != 0)
                return false;
            if (_result)
                *_result = static_cast<unsigned char>(reply[2]) * 256 +
                           static_cast<unsigned char>(reply[3]);
            return true;
        },
        log);
}

} // namespace Tidelink
