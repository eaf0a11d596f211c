// A byte channel on a serial port, held exclusively from construction until
// close() or the release of the last reference.
#pragma once

#include "Poco/DeviceIO/Channel.h"
#include "Poco/DeviceIO/Serial/SerialChannelImpl.h"
#include "Poco/DeviceIO/Serial/SerialConfig.h"

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

class SerialChannel : public Channel, public SerialChannelImpl
{
public:
    // Opens and configures the port named by the configuration, or throws.
    explicit SerialChannel(SerialConfig* config);

    // The channel's configuration, not the port part's.
    using Channel::config;

    void open() override;
    void close() override;
    // Applies settings and time-outs and empties both queues of the port.
    void applyConfig() override;
    // Needs the end-of-message character in use and a null buffer.
    int readAvailable(char*& buffer) override;
    // Reads until length bytes came or a read found none within the time-out.
    int read(char* buffer, int length) override;
    // Raises Poco::IOException "Error writing to <name>" when no byte was written.
    int write(const char* buffer, int length) override;

protected:
    ~SerialChannel() override;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
