// How the protocol log writes bytes, numbers, command codes and register
// numbers. Hex output leaves the stream in hexadecimal mode.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace Tidelink
{

// ":" and two lowercase hex digits per byte, the first byte included.
void writeHexBytes(std::ostream& log, const std::string& bytes);
// Lowercase hex, at least two digits.
void writeHex(std::ostream& log, unsigned value);
// The command's name, or its code in hex.
void writeCommandName(std::ostream& log, std::uint8_t code);
// The name of a register of a pod (0x80 to 0x8F) or a controller (0 to 12),
// or its number in hex.
void writePodRegisterName(std::ostream& log, int address);
void writeControllerRegisterName(std::ostream& log, int address);
// The register's name as the command's code says whose register it is.
void writeRegisterName(std::ostream& log, std::uint8_t code, int address);

} // namespace Tidelink
