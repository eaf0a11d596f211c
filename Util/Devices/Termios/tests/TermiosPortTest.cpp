#include "Util/Devices/TermiosPort.h"
#include "Util/Devices/PortError.h"
#include "Util/Devices/TermiosSettings.h"

#include "PtyTest/PtyFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Util::Devices;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

constexpr auto kShortLimit = 60ms;

termios cookedRecord()
{
    termios record{};
    record.c_iflag = ICRNL | IXON | INPCK;
    record.c_oflag = OPOST | ONLCR;
    record.c_cflag = CS7 | PARENB | CRTSCTS;
    record.c_lflag = ICANON | ECHO | ISIG;
    record.c_cc[VSTART] = 0x11;
    record.c_cc[VSTOP] = 0x13;
    return record;
}

struct SettingsCase
{
    const char* what;
    LineSettings settings;
    tcflag_t cflagSet;
    tcflag_t cflagClear;
    tcflag_t iflagSet;
    tcflag_t iflagClear;
};

LineSettings with(void (*change)(LineSettings&))
{
    LineSettings settings;
    change(settings);
    return settings;
}

} // namespace

TEST(TermiosSettingsTest, EachSettingLandsInItsFlagsAndUnsetOnesKeepThePorts)
{
    const tcflag_t framing = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    const SettingsCase cases[] = {
        {"8N1, handshakes as the port had them", LineSettings(), CS8 | CLOCAL | CREAD | CRTSCTS,
         framing & ~CS8, IXON | INPCK, IXANY},
        {"5 data bits", with([](LineSettings& s) { s.dataBits = 5; }), CS5, CSIZE & ~CS5, 0, 0},
        {"6 data bits", with([](LineSettings& s) { s.dataBits = 6; }), CS6, CSIZE & ~CS6, 0, 0},
        {"7 data bits", with([](LineSettings& s) { s.dataBits = 7; }), CS7, CSIZE & ~CS7, 0, 0},
        {"odd", with([](LineSettings& s) { s.parity = Parity::Odd; }), PARENB | PARODD, CMSPAR, 0,
         0},
        {"even", with([](LineSettings& s) { s.parity = Parity::Even; }), PARENB, PARODD | CMSPAR, 0,
         0},
        {"mark", with([](LineSettings& s) { s.parity = Parity::Mark; }), PARENB | CMSPAR | PARODD,
         0, 0, 0},
        {"space", with([](LineSettings& s) { s.parity = Parity::Space; }), PARENB | CMSPAR, PARODD,
         0, 0},
        {"one and a half stop bits",
         with([](LineSettings& s) { s.stopBits = StopBits::OneAndHalf; }), CSTOPB, 0, 0, 0},
        {"two stop bits", with([](LineSettings& s) { s.stopBits = StopBits::Two; }), CSTOPB, 0, 0,
         0},
        {"no handshake, no parity check",
         with(
             [](LineSettings& s)
             {
                 s.hardwareHandshake = false;
                 s.softwareHandshake = false;
                 s.parityCheck = false;
             }),
         0, CRTSCTS, 0, IXON | IXOFF | INPCK},
        {"software handshake", with([](LineSettings& s) { s.softwareHandshake = true; }), CRTSCTS,
         0, IXON | IXOFF, 0},
    };
    for (const SettingsCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const termios record = makeTermios(cookedRecord(), c.settings);
        EXPECT_EQ(record.c_cflag & c.cflagSet, c.cflagSet);
        EXPECT_EQ(record.c_cflag & c.cflagClear, 0u);
        EXPECT_EQ(record.c_iflag & c.iflagSet, c.iflagSet);
        EXPECT_EQ(record.c_iflag & c.iflagClear, 0u);
        // Raw in every case: no line editing, echo, signals or output processing.
        EXPECT_EQ(record.c_lflag & (ICANON | ECHO | ISIG), 0u);
        EXPECT_EQ(record.c_oflag & OPOST, 0u);
        EXPECT_EQ(record.c_iflag & ICRNL, 0u);
        EXPECT_EQ(record.c_cc[VMIN], 0);
        EXPECT_EQ(record.c_cc[VTIME], 0);
    }
}

TEST(TermiosSettingsTest, HandshakeCharactersAreSetOnlyWhenGiven)
{
    EXPECT_EQ(makeTermios(cookedRecord(), LineSettings()).c_cc[VSTART], 0x11);
    LineSettings settings;
    settings.xonChar = 0x13;
    settings.xoffChar = 0x19;
    const termios record = makeTermios(cookedRecord(), settings);
    EXPECT_EQ(record.c_cc[VSTART], 0x13);
    EXPECT_EQ(record.c_cc[VSTOP], 0x19);
}

TEST(TermiosSettingsTest, CodesOutsideTheirRangeAreRefused)
{
    for (int dataBits : {4, 9})
    {
        LineSettings settings;
        settings.dataBits = dataBits;
        EXPECT_THROW(makeTermios(cookedRecord(), settings), Poco::InvalidArgumentException)
            << dataBits;
    }
    LineSettings settings;
    settings.stopBits = static_cast<StopBits>(3);
    EXPECT_THROW(makeTermios(cookedRecord(), settings), Poco::InvalidArgumentException);
}

class TermiosPortTest : public PtyTest::PtyFixture
{
protected:
    TermiosPortTest() { _port.open(_pty.slavePath()); }

    TermiosPort _port;
};

TEST_F(TermiosPortTest, StandardAndOtherRatesAreSetAndZeroIsRefused)
{
    for (std::uint32_t rate : {9600u, 115200u, 250000u, 31250u})
    {
        LineSettings settings;
        settings.baudRate = rate;
        _port.applySettings(settings);
        EXPECT_EQ(_pty.portRate(), rate);
    }
    LineSettings settings;
    settings.baudRate = 0;
    try
    {
        _port.applySettings(settings);
        FAIL() << "rate 0 taken";
    }
    catch (const PortError& e)
    {
        EXPECT_EQ(e.step(), PortError::Step::ApplySettings);
        EXPECT_EQ(e.errorNumber(), EINVAL);
    }
}

TEST_F(TermiosPortTest, ReadsEndAsTheirLimitsSay)
{
    struct Case
    {
        const char* what;
        std::string waiting;
        std::size_t requested;
        ReadLimits limits;
        std::string expected;
        std::chrono::milliseconds atLeast;
    };
    const Case cases[] = {
        {"all requested bytes there", "0123456789", 4, ReadLimits(), "0123", 0ms},
        {"nothing within the total", "", 4, ReadLimits{kShortLimit, 0ms, false}, "", kShortLimit},
        {"fewer within the total", "abc", 10, ReadLimits{kShortLimit, 0ms, false}, "abc",
         kShortLimit},
        {"the first bytes end it", "abc", 10, ReadLimits{10s, 0ms, true}, "abc", 0ms},
        {"a pause after the first bytes ends it", "ab", 10, ReadLimits{0ms, kShortLimit, false},
         "ab", kShortLimit},
    };
    _port.applySettings(LineSettings());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        _port.purge(TermiosPort::Queue::Both);
        if (!c.waiting.empty())
            _pty.queue(c.waiting);
        std::string buffer(c.requested, '\0');
        const auto start = Clock::now();
        buffer.resize(_port.read(&buffer[0], buffer.size(), c.limits));
        EXPECT_GE(Clock::now() - start, c.atLeast);
        EXPECT_EQ(buffer, c.expected);
    }
}

TEST_F(TermiosPortTest, AReadOfAHungUpDeviceFailsInsteadOfWaiting)
{
    _port.applySettings(LineSettings());
    _pty.hangUp();
    char buffer[4];
    try
    {
        _port.read(buffer, sizeof buffer, ReadLimits());
        FAIL() << "read of a hung-up device returned";
    }
    catch (const PortError& e)
    {
        EXPECT_EQ(e.step(), PortError::Step::Read);
        EXPECT_EQ(e.errorNumber(), EIO);
    }
}

TEST_F(TermiosPortTest, AWriteTheDeviceHoldsOffEndsAtItsLimit)
{
    _port.applySettings(LineSettings());
    EXPECT_EQ(_port.write("hello", 5, kShortLimit), 5u);
    EXPECT_EQ(_pty.receive(), "hello");

    _pty.holdOutput(true);
    const auto start = Clock::now();
    EXPECT_EQ(_port.write("held", 4, kShortLimit), 0u);
    EXPECT_GE(Clock::now() - start, kShortLimit);
    _pty.holdOutput(false);
}
