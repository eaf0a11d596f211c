#include "Tidelink/WriteRegisterCommand.h"

#include "RegisterExchange.h"

namespace Tidelink
{

WriteRegisterCommand::WriteRegisterCommand(const std::string& prefix, std::uint8_t code,
                                           std::uint8_t address, std::uint16_t value,
                                           bool expectReply)
    : _prefix(prefix), _expectReply(expectReply)
{
    _body = {static_cast<char>(code), static_cast<char>(address), static_cast<char>(value >> 8),
             static_cast<char>(value & 0xFF)};
}

bool WriteRegisterCommand::execute(Poco::DeviceIO::Channel& channel, std::ostream& log)
{
    return exchangeRegister(
        channel, _prefix, _body, _expectReply,
        [this](const std::string& reply) { return reply == _body; }, log);
}

} // namespace Tidelink
