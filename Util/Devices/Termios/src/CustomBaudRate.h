// Rates without a termios constant go through the kernel's termios2 record,
// whose header cannot be included beside <termios.h>: hence a file of its own.
#pragma once

#include <cstdint>

namespace Util
{
namespace Devices
{

// Sets both directions of an open terminal to the rate; false with errno set
// when the system refuses.
bool setCustomBaudRate(int descriptor, std::uint32_t rate);

} // namespace Devices
} // namespace Util
