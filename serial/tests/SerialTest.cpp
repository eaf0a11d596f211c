/*
 * Runs serial::Serial against a pseudo-terminal: the fixture's _pty plays the device, while the
 * tests open its slave path as the port. openPort() builds each port with the same baud rate and
 * block-style time-outs, so a test names just the codes or the time-out it varies. The tests cover
 * failures to open, the line settings that result, reads that run into their time-out, and a write
 * made while a read waits. Elapsed times are checked against a lower bound alone, so a slow
 * machine does not fail them.
 */
#include "serial/Serial.h"

#include "PtyTest/PtyFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <regex>
#include <stdexcept>
#include <string>

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace
{

// Long enough to measure, short enough to wait out in full, as the read test does twice.
constexpr std::uint32_t kShortMs = 60;

// The time-outs the serial-link block uses: no gap limit, totals of T ms.
serial::PortTimeouts blockTimeouts(std::uint32_t totalMs)
{
    // The per-byte parts stay zero, so the limit is the same for any size; a total of 0 then means
    // no limit at all.
    serial::PortTimeouts timeouts;
    timeouts.betweenBytes = serial::PortTimeouts::kNoGapLimit;
    timeouts.readTotal = totalMs;
    timeouts.writeTotal = totalMs;
    return timeouts;
}

// Defaults to 8 data bits, no parity, one stop bit and no handshake. The cases fill it by
// position, so Codes{8, 0, 3, 0} is stop-bit code 3; reordering the fields would silently change
// them.
struct Codes
{
    std::uint32_t dataBits = 8;
    std::uint32_t parity = 0;
    std::uint32_t stopBits = 1;
    std::uint32_t flowControl = 0;
};

std::unique_ptr<serial::Serial> openPort(const std::string& path, Codes codes = Codes(),
                                         std::uint32_t timeoutMs = kShortMs)
{
    return std::make_unique<serial::Serial>(path, 115200, blockTimeouts(timeoutMs), codes.dataBits,
                                            codes.parity, codes.stopBits, codes.flowControl);
}

class SerialTest : public PtyTest::PtyFixture
{
};

} // namespace

TEST_F(SerialTest, FailuresToOpenRaiseTheirTextsAndLeaveNothingOpen)
{
    // Matches the position that SERIAL_THROW_IO appends, with any directory and line number, so
    // edits to the source don't break the test.
    const std::string source = ", file .*SerialImpl\\.cpp, line [0-9]+\\.";
    struct Case
    {
        const char* what;
        bool holdPort;
        std::string path; // empty: the pseudo-terminal
        Codes codes;
        bool invalidArgument;
        std::string message; // a pattern
    };
    // The codes sit just outside the accepted ranges, such as 4 and 9 around 5 to 8. The 16 is
    // Linux's EBUSY, raised because the holder has the port open.
    const Case cases[] = {
        {"no such device", false, "/dev/no-such-tty", Codes(), false,
         "IO Exception: Specified port, /dev/no-such-tty, does not exist\\." + source},
        {"held by another opener", true, "", Codes(), false,
         "IO Exception: Unknown error opening the serial port: 16" + source},
        {"9 data bits", false, "", Codes{9, 0, 1, 0}, true, "invalid char len"},
        {"4 data bits", false, "", Codes{4, 0, 1, 0}, true, "invalid char len"},
        {"stop-bit code 3", false, "", Codes{8, 0, 3, 0}, true, "invalid stop bit"},
        {"stop-bit code 0", false, "", Codes{8, 0, 0, 0}, true, "invalid stop bit"},
        {"parity code 3", false, "", Codes{8, 3, 1, 0}, true, "invalid parity"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string path = c.path.empty() ? _pty.slavePath() : c.path;
        {
            // Lives in this inner block so that it releases the port before the reopening check
            // below.
            std::unique_ptr<serial::Serial> holder;
            if (c.holdPort)
                holder = openPort(_pty.slavePath());
            try
            {
                // Should a port open after all, the temporary closes it at the end of this
                // statement.
                openPort(path, c.codes);
                ADD_FAILURE() << "opened";
            }
            catch (const std::invalid_argument& e)
            {
                EXPECT_TRUE(c.invalidArgument);
                EXPECT_STREQ(e.what(), c.message.c_str());
            }
            catch (const serial::IOException& e)
            {
                EXPECT_FALSE(c.invalidArgument);
                EXPECT_TRUE(std::regex_match(e.what(), std::regex(c.message))) << e.what();
                // The errno value goes into the text; the exception's own number keeps its initial
                // 0.
                EXPECT_EQ(e.getErrorNumber(), 0);
            }
        }
        // An opener that still held the port would make this fail with the busy error of the
        // second case, so success shows that the failed attempt let go.
        EXPECT_NO_THROW(openPort(_pty.slavePath())) << "the port stayed held";
    }
}

TEST_F(SerialTest, TimeOutsNeedAPort)
{
    try
    {
        // With no path the constructor skips the open and fails at the time-outs, hence this text
        // and not one about opening.
        openPort("");
        FAIL() << "constructed without a port";
    }
    catch (const serial::IOException& e)
    {
        EXPECT_TRUE(std::regex_match(e.what(), std::regex("IO Exception: Error setting "
                                                          "timeouts\\., file .*, line [0-9]+\\.")))
            << e.what();
    }
}

TEST_F(SerialTest, SettingsReachThePortRaw)
{
    struct Case
    {
        const char* what;
        Codes codes;
        bool portHadHardwareHandshake;
        bool hardwareHandshake;
        bool softwareHandshake;
        bool twoStopBits;
    };
    // The port starts with the opposite hardware handshake wherever the code should change it, so
    // a setting that was never written shows up. Code 7 starts with it on and must leave it on.
    const Case cases[] = {
        {"8N1 without handshake", Codes(), true, false, false, false},
        {"one and a half stop bits", Codes{8, 0, 2, 0}, false, false, false, true},
        {"software handshake", Codes{8, 0, 1, 1}, true, false, true, false},
        {"hardware handshake", Codes{8, 0, 1, 2}, false, true, false, false},
        {"another code keeps the port's handshake", Codes{8, 0, 1, 7}, true, true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Edits the port's present settings before the open, so the flags not named here stay as
        // they were.
        termios before = _pty.portSettings();
        if (c.portHadHardwareHandshake)
            before.c_cflag |= CRTSCTS;
        else
            before.c_cflag &= ~CRTSCTS;
        before.c_iflag &= ~(IXON | IXOFF);
        _pty.setPortSettings(before);
        const auto port = openPort(_pty.slavePath(), c.codes);
        const termios settings = _pty.portSettings();
        EXPECT_EQ(settings.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_EQ(settings.c_cflag & PARENB, 0u);
        // termios has a single flag for more than one stop bit, so one and a half shows as CSTOPB.
        EXPECT_EQ((settings.c_cflag & CSTOPB) != 0, c.twoStopBits);
        EXPECT_EQ((settings.c_cflag & CRTSCTS) != 0, c.hardwareHandshake);
        EXPECT_EQ((settings.c_iflag & (IXON | IXOFF)) == (IXON | IXOFF), c.softwareHandshake);
        // No line buffering and no echo: bytes pass without waiting for a newline and are not sent
        // back.
        EXPECT_EQ(settings.c_lflag & (ICANON | ECHO), 0u);
        EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B115200));
    }
}

TEST_F(SerialTest, AReadReturnsWhatArrivedWithinItsTimeOut)
{
    const auto port = openPort(_pty.slavePath());
    auto start = Clock::now();
    EXPECT_EQ(port->read(4), "");
    // An empty result is right only if the full time-out was waited out first.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortMs));

    // Ten bytes in reads of four: the first two are filled, and the third gets the remaining 2
    // bytes and returns them once its time-out ends.
    _pty.queue("0123456789");
    EXPECT_EQ(port->read(4), "0123");
    EXPECT_EQ(port->read(4), "4567");
    start = Clock::now();
    EXPECT_EQ(port->read(4), "89");
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kShortMs));
}

TEST_F(SerialTest, WritesReachTheDeviceAndAnEmptyOneWritesNothing)
{
    const auto port = openPort(_pty.slavePath());
    EXPECT_EQ(port->write(""), 0u);
    // The explicit length keeps the bytes after the zero, and the newline would arrive as two
    // bytes if the terminal still translated output.
    EXPECT_EQ(port->write(std::string("a\0\nb", 4)), 4u);
    EXPECT_EQ(_pty.receive(), std::string("a\0\nb", 4)) << "bytes changed on the way";
}

TEST_F(SerialTest, AWriteDoesNotWaitForARead)
{
    const auto port = openPort(_pty.slavePath(), Codes(), 0); // reads wait for every byte
    // Declared after port, so its destructor waits for the reading thread before the port is
    // destroyed.
    auto reading = std::async(std::launch::async, [&port] { return port->read(1); });
    EXPECT_EQ(port->write("w"), 1u);
    // Still waiting after the write has returned, so the write did not need the read's lock.
    EXPECT_EQ(reading.wait_for(0s), std::future_status::timeout) << "the read ended early";
    EXPECT_EQ(_pty.receive(), "w");
    // Supplies the one byte the read waits for; with no time limit, nothing else would end it.
    _pty.send("r");
    EXPECT_EQ(reading.get(), "r");
}
