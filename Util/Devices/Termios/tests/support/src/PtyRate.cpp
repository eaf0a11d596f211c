// The rate is read through termios2, whose header cannot be included beside
// <termios.h>; hence a file of its own.
#include "PtyTest/PtyRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cstdint>
#include <stdexcept>
#include <sys/ioctl.h>

namespace PtyTest
{

std::uint32_t outputRate(int descriptor)
{
    struct termios2 settings;
    if (::ioctl(descriptor, TCGETS2, &settings) != 0)
        throw std::runtime_error("TCGETS2 failed");
    return settings.c_ospeed;
}

} // namespace PtyTest
