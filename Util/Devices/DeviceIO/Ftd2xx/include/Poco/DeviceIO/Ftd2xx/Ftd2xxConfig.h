// The settings of one FTDI device, opened by its serial number (the
// configuration's name). Codes are the device library's own.
#pragma once

#include "Poco/DeviceIO/ChannelConfig.h"

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{

class Ftd2xxConfig : public ChannelConfig
{
public:
    // timeout in ms, -1 none: the device's read and write time-out; stored unchecked.
    Ftd2xxConfig(const std::string& name, unsigned long baudRate, unsigned char wordLength,
                 unsigned char parity, unsigned char stopBits, unsigned short flowControl,
                 unsigned char xonChar, unsigned char xoffChar, unsigned long inTransferSize,
                 int timeout, unsigned char latencyTimer);

    unsigned long baudRate() const { return _baudRate; }
    unsigned char wordLength() const { return _wordLength; }
    unsigned char parity() const { return _parity; }
    unsigned char stopBits() const { return _stopBits; }
    unsigned short flowControl() const { return _flowControl; }
    unsigned char xonChar() const { return _xonChar; }
    unsigned char xoffChar() const { return _xoffChar; }
    unsigned long inTransferSize() const { return _inTransferSize; }
    unsigned char latencyTimer() const { return _latencyTimer; }

protected:
    ~Ftd2xxConfig() override;

private:
    unsigned long _baudRate;
    unsigned char _wordLength;
    unsigned char _parity;
    unsigned char _stopBits;
    unsigned short _flowControl;
    unsigned char _xonChar;
    unsigned char _xoffChar;
    unsigned long _inTransferSize;
    unsigned char _latencyTimer;
};

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco
