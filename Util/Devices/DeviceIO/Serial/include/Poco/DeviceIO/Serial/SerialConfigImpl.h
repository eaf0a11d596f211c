// The settings of a serial port as the channel hands them to the port: the
// line settings, the time-outs, the end-of-message character and the first
// buffer size of a message read.
#pragma once

#include "Util/Devices/LineSettings.h"
#include "Util/Devices/ReadLimits.h"

#include <Poco/RefCountedObject.h>

#include <chrono>
#include <string>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

class SerialConfigImpl : public virtual Poco::RefCountedObject
{
public:
    enum FlowControl
    {
        Hardware = 0,
        Software = 1
    };

    // The device as messages name it.
    virtual std::string name() const = 0;

    const Util::Devices::LineSettings& lineSettings() const { return _settings; }
    const Util::Devices::ReadLimits& readLimits() const { return _readLimits; }
    // How long a write may wait for the port to take its bytes; zero: no limit.
    std::chrono::milliseconds writeLimit() const { return _writeLimit; }
    int flowControl() const { return _flowControl; }
    bool useEofChar() const { return _useEofChar; }
    char eofChar() const { return _eofChar; }
    int bufferSize() const { return _bufferSize; }

protected:
    // Checks flow control, then the parity character; the first failure throws.
    SerialConfigImpl(int baudRate, unsigned char dataBits, char parity, unsigned char stopBits,
                     int flowControl, char xonChar, char xoffChar, bool useEofChar, char eofChar,
                     int bufferSize);
    ~SerialConfigImpl() override;

    // Above 0: a read waits up to ms for its first bytes and returns with
    // those already there, and a write waits up to ms. Otherwise no limits.
    void setTimeoutImpl(int ms);
    void clearTimeoutImpl();

private:
    void setFlowControlImpl(int flowControl, char xonChar, char xoffChar);
    void setParityCharImpl(char parity);

    Util::Devices::LineSettings _settings;
    Util::Devices::ReadLimits _readLimits;
    std::chrono::milliseconds _writeLimit{0};
    int _flowControl = Hardware;
    bool _useEofChar;
    char _eofChar;
    int _bufferSize;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
