// The line settings of a serial port as its users set them: what the port
// should do, independent of how termios spells it.
#pragma once

#include <cstdint>
#include <optional>

namespace Util
{
namespace Devices
{

enum class Parity
{
    None,
    Odd,
    Even,
    Mark,
    Space
};

// The values are the stop-bit codes of the channel's settings record.
enum class StopBits
{
    One = 0,
    OneAndHalf = 1, // a UART gives one and a half only with 5 data bits, else two
    Two = 2
};

// A setting left unset keeps the value the port had.
struct LineSettings
{
    std::optional<std::uint32_t> baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    std::optional<bool> parityCheck;
    StopBits stopBits = StopBits::One;
    std::optional<bool> hardwareHandshake; // RTS/CTS
    std::optional<bool> softwareHandshake; // XON/XOFF on output and input
    std::optional<char> xonChar;
    std::optional<char> xoffChar;
};

} // namespace Devices
} // namespace Util
