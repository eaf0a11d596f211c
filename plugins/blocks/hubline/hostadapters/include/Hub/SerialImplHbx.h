// The HBX4090 board's serial line: the tty path of the hub line without the
// FT232R choice, whose reads and writes report failures to the driver as
// counts (-1, or 0 for a short write) instead of throwing.
#pragma once

#include "Hub/WinUartAdapter.h"

namespace Hub
{

class SerialImplHbx : public WinUartAdapter
{
public:
    explicit SerialImplHbx(const std::string& portName);

    // The bytes waiting, or -1.
    int read(std::uint8_t* buffer, std::uint32_t capacity) override;
    // The length, or 0 (logged) when not all of it was written.
    int write(const std::uint8_t* buffer, std::uint32_t length) override;
};

} // namespace Hub
