/*
 * Turns the numeric codes and time-outs of a serial port into the settings and limits of a
 * TermiosPort, and turns that port's PortError into IOException. open() comes first: it opens the
 * handle, has applySettings() check the codes and configure the line, and marks the port open once
 * both have worked. setTimeouts() needs that mark, and read() and write() compute their limits
 * from the values it stored. They take no lock themselves; the caller brackets them with the lock
 * and unlock methods.
 */
#include "SerialImpl.h"

#include "Util/Devices/PortError.h"

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace serial
{
namespace
{

using Util::Devices::LineSettings;
using Util::Devices::PortError;

// The time allowed for a whole transfer: a total of 100 and 2 per byte give 120 ms for 10 bytes.
// Two zeros give zero, which stands for no limit.
std::chrono::milliseconds limitFor(std::uint32_t total, std::uint32_t perByte, std::size_t count)
{
    // 64-bit milliseconds hold any 32-bit time-out times any byte count used here.
    return std::chrono::milliseconds(static_cast<long long>(total) +
                                     static_cast<long long>(perByte) *
                                         static_cast<long long>(count));
}

void setDataBits(LineSettings& settings, std::uint32_t dataBits)
{
    // Checked while still unsigned, so a huge code cannot turn into a negative int in the cast
    // below.
    if (dataBits < 5 || dataBits > 8)
        throw std::invalid_argument("invalid char len");
    settings.dataBits = static_cast<int>(dataBits);
}

void setStopBits(LineSettings& settings, std::uint32_t stopBits)
{
    switch (stopBits)
    {
    case 1:
        settings.stopBits = Util::Devices::StopBits::One;
        return;
    case 2:
        settings.stopBits = Util::Devices::StopBits::OneAndHalf;
        return;
    default:
        throw std::invalid_argument("invalid stop bit");
    }
}

void setParity(LineSettings& settings, std::uint32_t parity)
{
    switch (parity)
    {
    case 0:
        settings.parity = Util::Devices::Parity::None;
        return;
    case 1:
        settings.parity = Util::Devices::Parity::Odd;
        return;
    case 2:
        settings.parity = Util::Devices::Parity::Even;
        return;
    default:
        throw std::invalid_argument("invalid parity");
    }
}

// Any other code leaves the handshake as the port has it.
void setFlowControl(LineSettings& settings, std::uint32_t flowControl)
{
    // Returns before either flag is written, so both stay as LineSettings was constructed; codes 0
    // to 2 write both, and so switch off the handshake they don't name.
    if (flowControl > 2)
        return;
    settings.softwareHandshake = flowControl == 1;
    settings.hardwareHandshake = flowControl == 2;
}

} // namespace

Serial::SerialImpl::SerialImpl(const std::string& port, std::uint32_t baudRate,
                               std::uint32_t dataBits, std::uint32_t parity, std::uint32_t stopBits,
                               std::uint32_t flowControl)
    : _port(port), _baudRate(baudRate), _parity(parity), _dataBits(dataBits), _stopBits(stopBits),
      _flowControl(flowControl)
{
}

Serial::SerialImpl::~SerialImpl() = default; // the port closes with its handle

void Serial::SerialImpl::open()
{
    // Failures raised in this method name this source file and a line in it, as the macro takes
    // both where it is expanded.
    try
    {
        _handle.open(_port);
    }
    catch (const PortError& e)
    {
        // A missing device gets its own text; any other failure carries its errno value in the
        // text, such as 16 for a port that is busy.
        if (e.errorNumber() == ENOENT)
            SERIAL_THROW_IO("Specified port, " + _port + ", does not exist.");
        SERIAL_THROW_IO("Unknown error opening the serial port: " +
                        std::to_string(e.errorNumber()));
    }
    // The handle is already open here, so a refused setting or an invalid code must close it
    // before the exception goes on. Catching everything covers both IOException and
    // std::invalid_argument.
    try
    {
        applySettings();
    }
    catch (...)
    {
        _handle.close();
        throw;
    }
    // Set last, so a port that could not be configured never counts as open.
    _isOpen = true;
}

void Serial::SerialImpl::applySettings()
{
    // The codes are checked before the handle is touched: a bad one throws std::invalid_argument
    // with the line settings unchanged. With several bad codes, data bits are reported first, then
    // stop bits, then parity.
    LineSettings settings;
    settings.baudRate = _baudRate;
    setDataBits(settings, _dataBits);
    setStopBits(settings, _stopBits);
    setParity(settings, _parity);
    setFlowControl(settings, _flowControl);
    try
    {
        _handle.applySettings(settings);
    }
    catch (const PortError& e)
    {
        // The failed step chooses the text: reading the port's present settings, or anything after
        // that.
        if (e.step() == PortError::Step::ReadSettings)
            SERIAL_THROW_IO("Error getting the serial port state.");
        SERIAL_THROW_IO("Error setting serial port settings.");
    }
}

void Serial::SerialImpl::setTimeouts(const PortTimeouts& timeouts)
{
    _timeouts = timeouts;
    // Time-outs belong to an open port.
    if (!_isOpen)
        SERIAL_THROW_IO("Error setting timeouts.");
}

std::size_t Serial::SerialImpl::read(char* buffer, std::size_t size)
{
    Util::Devices::ReadLimits limits;
    // The limit grows with the bytes requested, not with those that arrive.
    limits.total = limitFor(_timeouts.readTotal, _timeouts.readPerByte, size);
    // The largest value is a marker and not a duration, so the gap keeps its default instead of
    // becoming a wait of about 49 days.
    if (_timeouts.betweenBytes != PortTimeouts::kNoGapLimit)
        limits.gap = std::chrono::milliseconds(_timeouts.betweenBytes);
    try
    {
        return _handle.read(buffer, size, limits);
    }
    catch (const PortError& e)
    {
        SERIAL_THROW_IO("Error while reading from the serial port: " +
                        std::to_string(e.errorNumber()));
    }
}

std::size_t Serial::SerialImpl::write(const char* data, std::size_t length)
{
    try
    {
        return _handle.write(data, length,
                             limitFor(_timeouts.writeTotal, _timeouts.writePerByte, length));
    }
    catch (const PortError& e)
    {
        SERIAL_THROW_IO("Error while writing to the serial port: " +
                        std::to_string(e.errorNumber()));
    }
}

void Serial::SerialImpl::lockRead()
{
    try
    {
        // std::mutex reports a failed lock as std::system_error; it is translated so that callers
        // meet the same exception type as for port errors.
        _readMutex.lock();
    }
    catch (const std::system_error&)
    {
        SERIAL_THROW_IO("Error claiming read mutex.");
    }
}

void Serial::SerialImpl::unlockRead()
{
    // Must run on the thread that locked, as std::mutex requires; the guard in Serial::read does
    // so.
    _readMutex.unlock();
}

void Serial::SerialImpl::lockWrite()
{
    try
    {
        _writeMutex.lock();
    }
    catch (const std::system_error&)
    {
        SERIAL_THROW_IO("Error claiming write mutex.");
    }
}

void Serial::SerialImpl::unlockWrite()
{
    _writeMutex.unlock();
}

} // namespace serial
