/*
 * Passes the name and time-out to the base class and keeps the FTDI settings in members that have
 * no setters.
 */
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxConfig.h"

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{

// Word length, parity and stop bits are neighbouring parameters of one type, so arguments in the
// wrong order still compile.
Ftd2xxConfig::Ftd2xxConfig(const std::string& name, unsigned long baudRate,
                           unsigned char wordLength, unsigned char parity, unsigned char stopBits,
                           unsigned short flowControl, unsigned char xonChar,
                           unsigned char xoffChar, unsigned long inTransferSize, int timeout,
                           unsigned char latencyTimer)
    : ChannelConfig(name, timeout), _baudRate(baudRate), _wordLength(wordLength), _parity(parity),
      _stopBits(stopBits), _flowControl(flowControl), _xonChar(xonChar), _xoffChar(xoffChar),
      _inTransferSize(inTransferSize), _latencyTimer(latencyTimer)
{
}

Ftd2xxConfig::~Ftd2xxConfig() = default;

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
