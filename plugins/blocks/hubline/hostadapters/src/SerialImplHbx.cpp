/*
 * Reuses WinUartAdapter's opening and closing, but hands the serial routines' results back as
 * counts, where the base class would throw.
 */
#include "Hub/SerialImplHbx.h"

#include "Hub/driver_status.h"

namespace Hub
{

// A constant of 0 leaves writes 1 ms a byte, and false lets open() succeed even when the time-outs
// cannot be set.
SerialImplHbx::SerialImplHbx(const std::string& portName)
    : WinUartAdapter(portName, Variant{"SerialImplHbx::open() fail to open COM Port %s", 0, false})
{
}

int SerialImplHbx::read(std::uint8_t* buffer, std::uint32_t capacity)
{
    return serial_read(getPort(), buffer, static_cast<int>(capacity));
}

int SerialImplHbx::write(const std::uint8_t* buffer, std::uint32_t length)
{
    const int written = serial_write(getPort(), buffer, static_cast<int>(length));
    if (written != static_cast<int>(length))
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "SerialImplHbx::serial_write() - ERROR len %d written %d",
                             static_cast<int>(length), written);
        return 0;
    }
    return written;
}

} // namespace Hub
