// The UART host adapters: which line a port name gets with the stand-in FTDI
// library present or absent, what the FT232R path asks of the library, its
// refused settings, and the tty path on a pseudo-terminal.
#include "DeviceIOTest/FakeSysfs.h"
#include "DeviceIOTest/SimulatedTime.h"
#include "FakeFtd2xx/FakeLibrary.h"
#include "HubFake/DriverLog.h"
#include "ScopedVariables.h"
#include "PtyTest/PtyPair.h"

#include "Hub/Ft232UartAdapter.h"
#include "Hub/SmartUartAdapter.h"
#include "Hub/WinUartAdapter.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using Hub::Ft232UartAdapter;
using Hub::SmartUartAdapter;
using Hub::WinUartAdapter;

// Two FT232R adapters in a fake sysfs tree, ttyUSB0 and ttyUSB1, with their
// USB serial numbers; the stand-in library lists the devices a case asks for.
struct UartRig
{
    DeviceIOTest::SimulatedTime time;
    DeviceIOTest::FakeSysfs sysfs;
    FakeFtd2xx::FakeLibrary library;
    TestSupport::ScopedVariables variables{{"QB_SYSFS_ROOT", "QB_FTD2XX_LIBRARY"}};

    UartRig()
    {
        ftdiTty("ttyUSB0", "1-1", "FT000001");
        ftdiTty("ttyUSB1", "1-2", "FT000002");
        ::setenv("QB_SYSFS_ROOT", sysfs.root().c_str(), 1);
        library.select();
    }

    // The serial file is what ties a tty to a library device: the names given here are the ones
    // connect() builds, so ttyUSB0 leads to FT000001 and ttyUSB1 to FT000002.
    void ftdiTty(const std::string& tty, const std::string& usb, const std::string& serial)
    {
        const auto device = sysfs.usbDevice(usb, "0403", "6001");
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before an adapter looks for it.
        std::ofstream(device / "serial") << serial << "\n";
        sysfs.tty(tty, sysfs.interfaceOf(device, usb + ":1.0") / tty);
    }

    // count FT232R devices, FT000001 first.
    void connect(int count) const
    {
        std::vector<FakeFtd2xx::Device> devices;
        for (int i = 1; i <= count; ++i)
            devices.push_back(
                {"FT00000" + std::to_string(i), "FT232R USB UART", 0, 5, 0x04036001, 0});
        library.configure(devices);
    }
};

bool choseFt232(SmartUartAdapter& adapter)
{
    // The cast is made on the address, so another adapter type gives null and false instead of an
    // exception.
    return dynamic_cast<Ft232UartAdapter*>(&adapter.getChosen()) != nullptr;
}

// Runs first: once the library is loaded, the module keeps it.
TEST(UartAdapterTest, WithoutTheLibraryTheTtyIsChosen)
{
    DeviceIOTest::SimulatedTime time;
    // A path that does not exist makes loading fail even on a machine that has the real library.
    TestSupport::ScopedVariables variables({"QB_FTD2XX_LIBRARY"},
                                       {{"QB_FTD2XX_LIBRARY", "/nonexistent/libftd2xx.so"}});
    HubFake::DriverLog log(5);
    SmartUartAdapter adapter("ttyUSB0");
    ASSERT_FALSE(choseFt232(adapter));
    // The bare name has gained its /dev/ prefix. A chosen adapter of another type would make this
    // reference cast throw and fail the test.
    EXPECT_EQ("/dev/ttyUSB0", dynamic_cast<WinUartAdapter&>(adapter.getChosen()).getPortName());
    EXPECT_TRUE(log.contains("FT232Adapter::findAllFt232r(): Cannot load Ftd2xx module (library "
                             "not available)"));
}

// A port gets the FT232R path when the serial number found for it in sysfs is among the listed
// devices. With one device the library lists FT000001, while ttyUSB1 belongs to FT000002, so that
// row falls back to the tty. An empty port is settled by the library alone: one device is taken,
// none or two are not.
TEST(UartAdapterTest, ChoiceTable)
{
    struct Case
    {
        const char* name;
        std::string port;
        int devices;
        bool ft232;
    };
    // An empty port keeps the serial number an earlier choice found: the rows
    // without one device come first.
    const std::vector<Case> cases = {
        {"mapped port", "/dev/ttyUSB0", 1, true},
        {"bare name of a mapped port", "ttyUSB1", 2, true},
        {"port of a device not listed", "ttyUSB1", 1, false},
        {"no device", "ttyUSB0", 0, false},
        {"port outside the tree", "ttyS0", 2, false},
        {"empty port, no device", "", 0, false},
        {"empty port, two devices", "", 2, false},
        {"empty port, one device", "", 1, true},
    };
    UartRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        rig.connect(c.devices);
        // A new adapter for each row makes the choice again, against the devices just connected.
        SmartUartAdapter adapter(c.port);
        EXPECT_EQ(c.ft232, choseFt232(adapter));
        // The bus type is the same whichever adapter was chosen.
        EXPECT_EQ(3, adapter.getBusType());
    }
}

TEST(UartAdapterTest, Ft232OpensWithTheLineSettings)
{
    UartRig rig;
    // Two devices are listed and the second is opened, so an adapter that simply took the first
    // one would fail here.
    rig.connect(2);
    SmartUartAdapter adapter("ttyUSB1");
    ASSERT_TRUE(choseFt232(adapter));
    // Choosing the adapter may already have used the library; clearing the log leaves the calls of
    // open() alone to be compared.
    rig.library.clearLog();
    adapter.open();
    // No setting was changed, so the numbers are the adapter's defaults: 2000000 baud and a 65536
    // byte read size. The whole list is compared, so an extra, missing or reordered call fails.
    const std::vector<std::string> expected = {
        "FT_CreateDeviceInfoList",
        "FT_GetDeviceInfoList 2",
        "FT_OpenEx FT000002 1",
        "FT_ResetDevice",
        "FT_SetLatencyTimer 1",
        "FT_SetBaudRate 2000000",
        "FT_SetDataCharacteristics 8 0 0",
        "FT_SetUSBParameters 65536 0",
        "FT_SetFlowControl 0 0 0",
        "FT_SetTimeouts 100 100",
        "FT_SetRts",
    };
    EXPECT_EQ(expected, rig.library.callLog());

    // Nothing waiting: 0 at once; then what the device sent.
    std::uint8_t buffer[8];
    EXPECT_EQ(0, adapter.read(buffer, sizeof buffer));
    rig.library.queueRead("FT000002", "abc");
    EXPECT_EQ(3, adapter.read(buffer, sizeof buffer));
    EXPECT_EQ(2, adapter.write(reinterpret_cast<const std::uint8_t*>("xy"), 2));
    EXPECT_EQ("xy", rig.library.written("FT000002"));

    // The queue status is what read() relies on to return without waiting, so its failure has to
    // surface as an exception and not as 0, which means nothing waiting.
    rig.library.fail("FT_GetQueueStatus", 4);
    EXPECT_THROW(adapter.read(buffer, sizeof buffer), Hub::HostAdapter::TransportExcept);
    rig.library.fail("FT_Write", 4);
    EXPECT_THROW(adapter.write(buffer, 1), Hub::HostAdapter::TransportExcept);
}

// The accepted baud rates run from 183 to 3000000, both ends included, and the rows step just over
// each end. The read size goes up in steps of 64 to 65536: 100 is no multiple of 64, while 65600
// is one (1025 x 64) but lies above the limit.
TEST(UartAdapterTest, Ft232RefusedSettings)
{
    struct Case
    {
        std::uint32_t baud;
        std::uint32_t inSize;
        bool opens;
        const char* logLine;
    };
    const std::vector<Case> cases = {
        {182, 65536, false, "FT232Adapter::openAndConfigure(): 182 baud rate is unsupported"},
        {183, 65536, true, ""},
        {3000000, 65536, true, ""},
        {3000001, 65536, false,
         "FT232Adapter::openAndConfigure(): 3000001 baud rate is unsupported"},
        {2000000, 100, false,
         "FT232Adapter::openAndConfigure(): 100 bytes read buffer size is unsupported"},
        {2000000, 64, true, ""},
        {2000000, 65600, false,
         "FT232Adapter::openAndConfigure(): 65600 bytes read buffer size is unsupported"},
    };
    UartRig rig;
    rig.connect(1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.baud) + " baud, in size " + std::to_string(c.inSize));
        // The log is new for each row, so a message from an earlier row cannot satisfy the checks
        // below.
        HubFake::DriverLog log(5);
        Ft232UartAdapter adapter("ttyUSB0");
        adapter.setBaudRate(c.baud);
        // The size is changed through the returned settings before open(), which is where it is
        // checked and applied.
        adapter.getSetting().usbInSize = c.inSize;
        if (c.opens)
        {
            EXPECT_NO_THROW(adapter.open());
            // Rows that open have no message to look for; the rest of the loop is for refusals.
            continue;
        }
        // Cleared so that a closing call from an earlier row cannot pass for the one expected
        // below.
        rig.library.clearLog();
        // The caller sees one kind of exception for both refusals; the reason is found in the log.
        EXPECT_THROW(adapter.open(), Hub::HostAdapter::OpenExcept);
        EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        EXPECT_TRUE(log.contains("Ft232UartAdapter: cannot open port ttyUSB0"));
        // The device was closed again.
        EXPECT_EQ("FT_Close", rig.library.callLog().back());
    }
}

// Setting the mode changes the stored settings at once, with no open device needed. Modes 3 and 4
// share one value, and 0 comes last to show that an earlier mode is cleared.
TEST(UartAdapterTest, Ft232FlowControlModes)
{
    UartRig rig;
    rig.connect(1);
    Ft232UartAdapter adapter("ttyUSB0");
    const std::vector<std::pair<int, std::uint16_t>> modes = {
        {1, 0x0400}, {2, 0x0100}, {3, 0x0200}, {4, 0x0200}, {0, 0x0000}};
    for (const auto& [mode, value] : modes)
    {
        adapter.setFlowControl(mode);
        EXPECT_EQ(value, adapter.getSetting().flowControl) << mode;
    }
}

TEST(UartAdapterTest, TtyOnAPseudoTerminal)
{
    DeviceIOTest::SimulatedTime time;
    PtyTest::PtyPair pty;
    WinUartAdapter adapter(pty.slavePath());
    adapter.setFlowControl(2);
    adapter.setFlowControl(3); // the tty has no DTR/DSR mode: kept at RTS/CTS
    // The unsupported mode leaves the previous one in force instead of switching flow control off.
    EXPECT_EQ(2, adapter.getFlowControl());
    adapter.open();
    // The rate was not set here, so this is the default, the same one the FT232R path uses.
    EXPECT_EQ(2000000u, pty.portRate());
    EXPECT_NE(0u, pty.portSettings().c_cflag & CRTSCTS);

    std::uint8_t buffer[8];
    // With nothing queued the read gives 0 and does not block.
    EXPECT_EQ(0, adapter.read(buffer, sizeof buffer));
    pty.queue("hub");
    EXPECT_EQ(3, adapter.read(buffer, sizeof buffer));
    EXPECT_EQ(2, adapter.write(reinterpret_cast<const std::uint8_t*>("ok"), 2));
    EXPECT_EQ("ok", pty.receive());

    adapter.setFlowControl(0);
    // The port is opened again without a close in between, and the new flow control setting must
    // reach the terminal this time.
    adapter.open();
    EXPECT_EQ(0u, pty.portSettings().c_cflag & CRTSCTS);
    adapter.close();
    EXPECT_FALSE(adapter.isOpen());
    // Closing an adapter that is already closed has to pass quietly.
    adapter.close();
}

TEST(UartAdapterTest, TtyThatCannotOpen)
{
    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log(5);
    WinUartAdapter adapter("");
    EXPECT_THROW(adapter.open(), Hub::HostAdapter::OpenExcept);
    // The message ends with the port name, which is empty here, so the text looked for ends in a
    // space.
    EXPECT_TRUE(log.contains("WinUartAdapter::open(): cannot open port "));
    EXPECT_STREQ("HostAdapter: open error", Hub::HostAdapter::OpenExcept().what());
    EXPECT_STREQ("HostAdapter: config error", Hub::HostAdapter::ConfigExcept().what());
}

} // namespace
