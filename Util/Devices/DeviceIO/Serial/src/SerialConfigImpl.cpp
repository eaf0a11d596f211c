#include "Poco/DeviceIO/Serial/SerialConfigImpl.h"

#include <Poco/Exception.h>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

using Util::Devices::Parity;

SerialConfigImpl::SerialConfigImpl(int baudRate, unsigned char dataBits, char parity,
                                   unsigned char stopBits, int flowControl, char xonChar,
                                   char xoffChar, bool useEofChar, char eofChar, int bufferSize)
    : _useEofChar(useEofChar), _eofChar(useEofChar ? eofChar : 0), _bufferSize(bufferSize)
{
    setFlowControlImpl(flowControl, xonChar, xoffChar);
    setParityCharImpl(parity);
    // -1 leaves the line at the speed it has: a USB radio controller ignores the rate.
    if (baudRate == -1)
        _settings.baudRate.reset();
    else
        _settings.baudRate = static_cast<std::uint32_t>(baudRate);
    _settings.dataBits = dataBits;
    // Stored as given; the port refuses a code it has no setting for.
    _settings.stopBits = static_cast<Util::Devices::StopBits>(stopBits);
}

SerialConfigImpl::~SerialConfigImpl() = default;

void SerialConfigImpl::setTimeoutImpl(int ms)
{
    clearTimeoutImpl();
    if (ms <= 0)
        return;
    _readLimits.total = std::chrono::milliseconds(ms);
    _readLimits.endOnData = true;
    _writeLimit = std::chrono::milliseconds(ms);
}

void SerialConfigImpl::clearTimeoutImpl()
{
    _readLimits = Util::Devices::ReadLimits();
    _writeLimit = std::chrono::milliseconds(0);
}

void SerialConfigImpl::setFlowControlImpl(int flowControl, char xonChar, char xoffChar)
{
    switch (flowControl)
    {
    case Hardware:
        _settings.hardwareHandshake = true;
        _settings.softwareHandshake = false;
        _settings.xonChar = '\0';
        _settings.xoffChar = '\0';
        break;
    case Software:
        if (xonChar == xoffChar)
            throw Poco::InvalidAccessException("XON == XOFF - not set.");
        // The characters only: the XON/XOFF switches stay off.
        _settings.hardwareHandshake = false;
        _settings.softwareHandshake = false;
        _settings.xonChar = xonChar;
        _settings.xoffChar = xoffChar;
        break;
    default:
        throw Poco::InvalidArgumentException("Invalid argument supplied. Flow control not set.");
    }
    _flowControl = flowControl;
}

void SerialConfigImpl::setParityCharImpl(char parity)
{
    switch (parity)
    {
    case 'N':
    case 'n':
        _settings.parity = Parity::None;
        break;
    case 'O':
    case 'o':
        _settings.parity = Parity::Odd;
        break;
    case 'E':
    case 'e':
        _settings.parity = Parity::Even;
        break;
    case 'M':
    case 'm':
        _settings.parity = Parity::Mark;
        break;
    case 'S':
    case 's':
        _settings.parity = Parity::Space;
        break;
    default:
        throw Poco::InvalidArgumentException("SerialConfigImpl::setParityCharImpl(" +
                                             std::string(1, parity) + ")");
    }
    _settings.parityCheck = _settings.parity != Parity::None;
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
