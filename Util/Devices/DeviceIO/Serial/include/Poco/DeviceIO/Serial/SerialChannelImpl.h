// The port work of a SerialChannel on termios: opening the device, applying
// the configuration, reads, message reads and writes, and turning system
// errors into Poco exceptions whose message starts with the port's name.
#pragma once

#include "Poco/DeviceIO/Serial/SerialConfigImpl.h"

#include "Util/Devices/TermiosPort.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{

class SerialChannelImpl
{
protected:
    explicit SerialChannelImpl(SerialConfigImpl* config);
    ~SerialChannelImpl();
    SerialChannelImpl(const SerialChannelImpl&) = delete;
    SerialChannelImpl& operator=(const SerialChannelImpl&) = delete;

    void openImpl();
    void closeImpl();
    void applyConfigImpl();
    int readImpl(char* buffer, int length);
    int readAvailableImpl(char*& buffer);
    int writeImpl(const char* buffer, int length);

private:
    [[noreturn]] void handleLastError(int errorNumber);
    SerialConfigImpl& config();
    // One read of the port into the space: what was there, or what came within the limits.
    std::size_t readChunk(char* buffer, std::size_t space);

    Util::Devices::TermiosPort _handle;
    Poco::AutoPtr<SerialConfigImpl> _config;
    // The time-outs of the last applyConfig.
    Util::Devices::ReadLimits _readLimits;
    std::chrono::milliseconds _writeLimit{0};
    // Bytes that came after an end-of-message character; the next message starts with them.
    std::string _pending;
};

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco
