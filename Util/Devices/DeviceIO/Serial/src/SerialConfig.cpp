#include "Poco/DeviceIO/Serial/SerialConfig.h"

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

SerialConfig::SerialConfig(const std::string& name, int baudRate, unsigned char dataBits,
                           char parity, int /*startBits*/, unsigned char stopBits, int flowControl,
                           char xonChar, char xoffChar, bool useEofChar, char eofChar,
                           int bufferSize, int timeout)
    : ChannelConfig(name, timeout),
      SerialConfigImpl(baudRate, dataBits, parity, stopBits, flowControl, xonChar, xoffChar,
                       useEofChar, eofChar, bufferSize)
{
    setTimeoutImpl(timeout);
}

SerialConfig::~SerialConfig() = default;

void SerialConfig::setTimeout(int ms)
{
    ChannelConfig::setTimeout(ms);
    setTimeoutImpl(timeout());
}

void SerialConfig::clearTimeout()
{
    clearTimeoutImpl();
}

void SerialConfig::setTimeoutUnchecked(int ms)
{
    setTimeoutImpl(ms);
}

std::string SerialConfig::name() const
{
    return ChannelConfig::name();
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
