/*
 * Forwards to the SerialImpl it owns: construction opens the port and then sets the time-outs, and
 * reads and writes each run under their own lock.
 */
#include "serial/Serial.h"

#include "SerialImpl.h"

#include "Util/System/ScopeExit.h"

namespace serial
{

Serial::Serial(const std::string& port, std::uint32_t baudRate, PortTimeouts timeouts,
               std::uint32_t dataBits, std::uint32_t parity, std::uint32_t stopBits,
               std::uint32_t flowControl)
    : _impl(new SerialImpl(port, baudRate, dataBits, parity, stopBits, flowControl))
{
    // An empty path skips the open, and setTimeouts then throws because no port is open.
    if (!port.empty())
        _impl->open();
    _impl->setTimeouts(timeouts);
}

Serial::~Serial() = default;

std::string Serial::read(std::size_t size)
{
    // Locked before the guard exists, so a lock that failed is not unlocked; the guard then
    // releases it on return and on a throw.
    _impl->lockRead();
    Util::System::ScopeExit unlock([this] { _impl->unlockRead(); });
    std::string buffer(size, '\0');
    // Cuts the zero-filled buffer to the bytes that arrived, say from 4 to 2.
    buffer.resize(_impl->read(&buffer[0], size));
    return buffer;
}

std::size_t Serial::write(const std::string& data)
{
    _impl->lockWrite();
    Util::System::ScopeExit unlock([this] { _impl->unlockWrite(); });
    return _impl->write(data.data(), data.size());
}

} // namespace serial
