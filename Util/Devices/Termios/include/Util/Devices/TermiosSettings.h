// How line settings are written into a termios record: raw mode, the
// receiver on, modem lines ignored, reads that never block in the driver
// (the port waits with poll()), and each setting given.
#pragma once

#include "Util/Devices/LineSettings.h"

#include <termios.h>

namespace Util
{
namespace Devices
{

// The record for the settings, starting from the port's current one. The
// baud rate is left out: it has no field for every rate (see TermiosPort).
// Throws Poco::InvalidArgumentException for data bits outside 5 to 8 or a
// code outside its enumeration.
termios makeTermios(const termios& current, const LineSettings& settings);

// The termios constant of a standard rate, B0 when the rate has none.
speed_t standardSpeed(std::uint32_t rate);

} // namespace Devices
} // namespace Util
