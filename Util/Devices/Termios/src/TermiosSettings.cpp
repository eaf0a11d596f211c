#include "Util/Devices/TermiosSettings.h"

#include <Poco/Exception.h>

namespace Util
{
namespace Devices
{
namespace
{

tcflag_t characterSize(int dataBits)
{
    switch (dataBits)
    {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    case 8:
        return CS8;
    default:
        throw Poco::InvalidArgumentException("data bits", std::to_string(dataBits));
    }
}

tcflag_t parityFlags(Parity parity)
{
    switch (parity)
    {
    case Parity::None:
        return 0;
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Even:
        return PARENB;
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    case Parity::Space:
        return PARENB | CMSPAR;
    }
    throw Poco::InvalidArgumentException("parity", std::to_string(static_cast<int>(parity)));
}

tcflag_t stopFlags(StopBits stopBits)
{
    switch (stopBits)
    {
    case StopBits::One:
        return 0;
    case StopBits::OneAndHalf:
    case StopBits::Two:
        return CSTOPB;
    }
    throw Poco::InvalidArgumentException("stop bits", std::to_string(static_cast<int>(stopBits)));
}

void setFlag(tcflag_t& flags, tcflag_t flag, bool on)
{
    if (on)
        flags |= flag;
    else
        flags &= ~flag;
}

} // namespace

termios makeTermios(const termios& current, const LineSettings& settings)
{
    termios result = current;
    cfmakeraw(&result);
    // cfmakeraw clears input flow control; a setting left unset keeps the port's.
    result.c_iflag =
        (result.c_iflag & ~(IXON | IXOFF | INPCK)) | (current.c_iflag & (IXON | IXOFF | INPCK));
    result.c_iflag &= ~IXANY;
    result.c_cflag |= CLOCAL | CREAD;
    result.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB);
    result.c_cflag |= characterSize(settings.dataBits) | parityFlags(settings.parity) |
                      stopFlags(settings.stopBits);
    if (settings.parityCheck)
        setFlag(result.c_iflag, INPCK, *settings.parityCheck);
    if (settings.hardwareHandshake)
        setFlag(result.c_cflag, CRTSCTS, *settings.hardwareHandshake);
    if (settings.softwareHandshake)
        setFlag(result.c_iflag, IXON | IXOFF, *settings.softwareHandshake);
    if (settings.xonChar)
        result.c_cc[VSTART] = static_cast<cc_t>(*settings.xonChar);
    if (settings.xoffChar)
        result.c_cc[VSTOP] = static_cast<cc_t>(*settings.xoffChar);
    // Reads return at once with what is there; TermiosPort waits with poll().
    result.c_cc[VMIN] = 0;
    result.c_cc[VTIME] = 0;
    return result;
}

speed_t standardSpeed(std::uint32_t rate)
{
    struct Entry
    {
        std::uint32_t rate;
        speed_t speed;
    };
    static const Entry table[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000}};
    for (const Entry& entry : table)
        if (entry.rate == rate)
            return entry.speed;
    return B0;
}

} // namespace Devices
} // namespace Util
