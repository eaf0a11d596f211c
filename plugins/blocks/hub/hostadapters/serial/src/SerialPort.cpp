// The serial routines over the project's termios port: one TermiosPort per
// handle, with the time-outs the adapter sets before each transfer.
#include "Hub/serial_port.h"
#include "Hub/serial_routines.h"

#include "Util/Devices/TermiosPort.h"

#include <chrono>
#include <exception>
#include <memory>

struct serial_port
{
    Util::Devices::TermiosPort port;
    serial_timeouts timeouts{};
};

namespace
{

using Util::Devices::LineSettings;

std::chrono::milliseconds totalOf(std::uint32_t perByte, std::uint32_t constant, int count)
{
    return std::chrono::milliseconds(std::uint64_t(perByte) * std::uint64_t(count) + constant);
}
using Util::Devices::Parity;
using Util::Devices::TermiosPort;

Parity parityOf(unsigned char code)
{
    switch (code)
    {
    case 1:
        return Parity::Odd;
    case 2:
        return Parity::Even;
    case 3:
        return Parity::Mark;
    case 4:
        return Parity::Space;
    default:
        return Parity::None;
    }
}

} // namespace

extern "C" serial_port* serial_open(const char* path, int baud, unsigned char parity, int flow)
{
    if (path == nullptr || baud <= 0)
        return nullptr;
    try
    {
        auto port = std::make_unique<serial_port>();
        port->port.open(path);
        LineSettings settings;
        settings.baudRate = static_cast<std::uint32_t>(baud);
        settings.parity = parityOf(parity);
        if (flow == 2 || flow == 1 || flow == SERIAL_FLOW_OFF)
        {
            settings.hardwareHandshake = flow == 2;
            settings.softwareHandshake = flow == 1;
        }
        port->port.applySettings(settings);
        port->timeouts = serial_timeouts{1000, 10, 1000, 0, 10, 1000};
        port->port.purge(TermiosPort::Queue::Both);
        // DTR: Linux raises it when the port opens.
        return port.release();
    }
    catch (const std::exception&)
    {
        return nullptr;
    }
}

extern "C" int serial_close(serial_port* port)
{
    if (port == nullptr)
        return -1;
    std::unique_ptr<serial_port> owned(port);
    try
    {
        owned->port.close();
        return 0;
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

extern "C" int serial_write(serial_port* port, const uint8_t* bytes, int count)
{
    if (port == nullptr || count < 0 || (bytes == nullptr && count > 0))
        return -1;
    try
    {
        const std::size_t sent = port->port.write(
            reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(count),
            totalOf(port->timeouts.write_per_byte_ms, port->timeouts.write_constant_ms, count));
        return static_cast<int>(sent);
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

extern "C" int serial_read(serial_port* port, uint8_t* out, int count)
{
    if (port == nullptr || count < 0 || (out == nullptr && count > 0))
        return -1;
    try
    {
        Util::Devices::ReadLimits limits;
        limits.total =
            totalOf(port->timeouts.read_per_byte_ms, port->timeouts.read_constant_ms, count);
        limits.gap = std::chrono::milliseconds(port->timeouts.read_gap_ms);
        limits.endOnData = port->timeouts.read_end_on_data != 0;
        limits.noWait = port->timeouts.read_gap_ms == SERIAL_READ_NO_WAIT &&
                        port->timeouts.read_per_byte_ms == 0 &&
                        port->timeouts.read_constant_ms == 0;
        if (limits.noWait)
            limits.gap = std::chrono::milliseconds(0);
        const std::size_t got =
            port->port.read(reinterpret_cast<char*>(out), static_cast<std::size_t>(count), limits);
        return static_cast<int>(got);
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

namespace
{

int purge(serial_port* port, TermiosPort::Queue queue)
{
    if (port == nullptr)
        return -1;
    try
    {
        port->port.purge(queue);
        return 0;
    }
    catch (const std::exception&)
    {
        return -1;
    }
}

} // namespace

extern "C" int serial_purge(serial_port* port)
{
    return purge(port, TermiosPort::Queue::Both);
}

extern "C" int serial_purge_input(serial_port* port)
{
    return purge(port, TermiosPort::Queue::Input);
}

extern "C" int serial_get_timeouts(const serial_port* port, serial_timeouts* timeouts)
{
    if (port == nullptr || timeouts == nullptr)
        return -1;
    *timeouts = port->timeouts;
    return 0;
}

extern "C" int serial_set_timeouts(serial_port* port, const serial_timeouts* timeouts)
{
    if (port == nullptr || timeouts == nullptr)
        return -1;
    port->timeouts = *timeouts;
    return 0;
}
