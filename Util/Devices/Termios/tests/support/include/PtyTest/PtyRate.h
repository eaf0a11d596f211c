// The output rate of a terminal in bits per second, read with termios2, so
// that rates without a termios constant come out too.
#pragma once

#include <cstdint>

namespace PtyTest
{

// std::runtime_error when the descriptor is no terminal.
std::uint32_t outputRate(int descriptor);

} // namespace PtyTest
