#include "CustomBaudRate.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace Util
{
namespace Devices
{

bool setCustomBaudRate(int descriptor, std::uint32_t rate)
{
    struct termios2 settings;
    if (::ioctl(descriptor, TCGETS2, &settings) != 0)
        return false;
    settings.c_cflag &= ~CBAUD;
    settings.c_cflag |= BOTHER;
    settings.c_cflag &= ~(CBAUD << IBSHIFT);
    settings.c_cflag |= BOTHER << IBSHIFT;
    settings.c_ispeed = rate;
    settings.c_ospeed = rate;
    return ::ioctl(descriptor, TCSETS2, &settings) == 0;
}

} // namespace Devices
} // namespace Util
