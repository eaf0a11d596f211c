// The whole description of a serial port for a SerialChannel, made at once.
#pragma once

#include "Poco/DeviceIO/ChannelConfig.h"
#include "Poco/DeviceIO/Serial/SerialConfigImpl.h"

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

class SerialConfig : public ChannelConfig, public SerialConfigImpl
{
public:
    // name: the port without "/dev/" (a name starting with "/" is a whole
    // path); parity 'N', 'O', 'E', 'M' or 'S' in either case; stop bits 0 one,
    // 1 one and a half, 2 two; flow control 0 hardware, 1 software (its
    // characters only); startBits is not used; timeout in ms, -1 or 0: none.
    SerialConfig(const std::string& name, int baudRate, unsigned char dataBits, char parity,
                 int startBits, unsigned char stopBits, int flowControl, char xonChar,
                 char xoffChar, bool useEofChar, char eofChar, int bufferSize, int timeout);

    void setTimeout(int ms) override;
    // Reads wait for every byte from the next applyConfig(); timeout() keeps its value.
    void clearTimeout() override;
    // Changes the port's time-outs only; timeout() keeps its value.
    void setTimeoutUnchecked(int ms) override;

    std::string name() const override;

protected:
    ~SerialConfig() override;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
