#include "Tidelink/Hardware.h"

#include "Tidelink/Protocol.h"
#include "Tidelink/ReadRegisterCommand.h"
#include "Tidelink/WriteRegisterCommand.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>

namespace Tidelink
{
namespace
{

bool runUpTo(Protocol& protocol, Command& command, int tries)
{
    for (int run = 0; run < tries; ++run)
        if (protocol.execute(command))
            return true;
    return false;
}

} // namespace

Hardware::Hardware(Protocol* protocol, std::uint8_t writeCode, std::uint8_t readCode)
    : _protocol(protocol), _writeCode(writeCode), _readCode(readCode)
{
}

void Hardware::writeRegister(Register& reg, int tries, bool expectReply)
{
    poco_check_ptr(_protocol);
    WriteRegisterCommand command(Protocol::prefix(), _writeCode,
                                 static_cast<std::uint8_t>(reg.address()),
                                 static_cast<std::uint16_t>(reg.getRaw(false)), expectReply);
    if (!runUpTo(*_protocol, command, tries))
        throw Poco::IOException("Could not write register: " +
                                Poco::NumberFormatter::formatHex(reg.address()));
    reg.setInSync();
}

Register& Hardware::readRegister(Register& reg, int tries)
{
    poco_check_ptr(_protocol);
    int value = 0;
    ReadRegisterCommand command(Protocol::prefix(), _readCode,
                                static_cast<std::uint8_t>(reg.address()), &value);
    if (!runUpTo(*_protocol, command, tries))
        throw Poco::IOException("Could not read register: " +
                                Poco::NumberFormatter::formatHex(reg.address()));
    return reg.setRaw(static_cast<std::uint32_t>(value), true);
}

} // namespace Tidelink
