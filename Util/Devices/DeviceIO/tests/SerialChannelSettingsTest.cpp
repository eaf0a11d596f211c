#include "Poco/DeviceIO/Serial/SerialChannel.h"

#include "PtyTest/PtyFixture.h"

#include <Poco/AutoPtr.h>
#include <gtest/gtest.h>

#include <string>

using Poco::AutoPtr;
using Poco::DeviceIO::Serial::SerialChannel;
using Poco::DeviceIO::Serial::SerialConfig;

namespace
{

struct PortCase
{
    const char* what;
    int baudRate;
    char parity;
    unsigned char stopBits;
    int flowControl;
    tcflag_t cflagSet;
    tcflag_t cflagClear;
    std::uint32_t rate; // as the port reports it
};

class SerialChannelSettingsTest : public PtyTest::PtyFixture
{
};

} // namespace

TEST_F(SerialChannelSettingsTest, ConfigurationsReachTheLineAsTermiosFlags)
{
    // A pseudo-terminal always clears PARENB (and forces CS8), so the parity
    // shows in PARODD and CMSPAR here; the termios layer's tests cover PARENB.
    const tcflag_t parityBits = PARODD | CMSPAR;
    const PortCase cases[] = {
        {"none", 115200, 'N', 0, 0, CRTSCTS, parityBits | CSTOPB, 115200},
        {"odd", 115200, 'O', 0, 0, PARODD, CMSPAR, 115200},
        {"even", 115200, 'E', 0, 0, 0, PARODD | CMSPAR, 115200},
        {"mark", 115200, 'M', 0, 0, CMSPAR | PARODD, 0, 115200},
        {"space", 115200, 'S', 0, 0, CMSPAR, PARODD, 115200},
        {"two stop bits", 115200, 'N', 2, 0, CSTOPB, parityBits, 115200},
        {"software flow control", 115200, 'N', 0, 1, 0, CRTSCTS, 115200},
        {"921600", 921600, 'N', 0, 0, CRTSCTS, 0, 921600},
        {"2000000", 2000000, 'N', 0, 0, CRTSCTS, 0, 2000000},
        {"-1 keeps the line's rate", -1, 'N', 0, 0, CRTSCTS, 0, 57600},
    };
    for (const PortCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        termios before = _pty.portSettings();
        cfsetispeed(&before, B57600);
        cfsetospeed(&before, B57600);
        before.c_cflag |= CSTOPB | PARODD | CMSPAR;
        _pty.setPortSettings(before);

        AutoPtr<SerialConfig> config(new SerialConfig(_pty.slavePath(), c.baudRate, 8, c.parity, 0,
                                                      c.stopBits, c.flowControl, 17, 19, false, 4,
                                                      4096, 150));
        AutoPtr<SerialChannel> channel(new SerialChannel(config));
        const termios after = _pty.portSettings();
        EXPECT_EQ(after.c_cflag & c.cflagSet, c.cflagSet);
        EXPECT_EQ(after.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(_pty.portRate(), c.rate);
        if (c.flowControl == 1)
        {
            EXPECT_EQ(after.c_iflag & (IXON | IXOFF), 0u) << "only the characters are set";
            EXPECT_EQ(after.c_cc[VSTART], 17);
            EXPECT_EQ(after.c_cc[VSTOP], 19);
        }
        channel->close();
    }
}
