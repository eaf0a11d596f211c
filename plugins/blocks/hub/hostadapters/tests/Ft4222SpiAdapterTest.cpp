// The FT4222 SPI adapter against the stand-ins of the FTDI library and of
// the FT4222's own: listing and opening the interfaces, setting them up,
// the clock divider, and register transfers.
#include "Hub/Ft4222SpiAdapter.h"

#include "UsbAdapterTestSupport.h"

#include <memory>

using Hub::Ft4222SpiAdapter;
using HubUsbTest::thrownKind;

namespace
{

class Ft4222SpiAdapterTest : public ::testing::Test
{
protected:
    HubFake::DriverLog _log;
    HubUsbTest::SelectedFtd2xx _ftdi;
    HubUsbTest::SelectedStandIn _library{FakeUsb::ft4222Path(), "QB_FT4222_LIBRARY"};
};

} // namespace

TEST(Ft4222ClockTest, TheDividerIsThePowerOfTwoNotBelowTheQuotient)
{
    struct Case
    {
        int requested;
        int code;
        const char* line;
    };
    const Case cases[] = {
        {4000, 4, "FT4222: set SPI clock divider to 16 (3750 kHz)"},
        {0, 4, "FT4222: set SPI clock divider to 16 (3750 kHz)"},
        {60000, 0, "FT4222: set SPI clock divider to 1 (60000 kHz)"},
        {90000, 0, "FT4222: set SPI clock divider to 1 (60000 kHz)"},
        {1000, 6, "FT4222: set SPI clock divider to 64 (937 kHz)"},
        {100, 9, "FT4222: set SPI clock divider to 512 (117 kHz)"},
        {1, 9, "FT4222: set SPI clock divider to 512 (117 kHz)"},
    };
    HubFake::DriverLog log;
    for (const Case& c : cases)
    {
        log.clear();
        EXPECT_EQ(Hub::ft4222ClockDivider(c.requested, 0), c.code) << c.requested;
        EXPECT_TRUE(log.contains(c.line)) << log.text();
    }
    log.clear();
    EXPECT_EQ(Hub::ft4222ClockDivider(6000, 3), 4) << "80 MHz";
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"FT4222: system clock is: 80000 kHz",
                                        "FT4222: requested SPI clock is: 6000 kHz",
                                        "FT4222: set SPI clock divider to 16 (5000 kHz)"}));

    EXPECT_EQ(Hub::ft4222DeviceFlagsText(0), "DEVICE_CLOSED, Full-speed USB");
    EXPECT_EQ(Hub::ft4222DeviceFlagsText(3), "DEVICE_OPEN, High-speed USB");
}

TEST_F(Ft4222SpiAdapterTest, OpensInterfaceAAsSpiMasterAndInterfaceBAsGpio)
{
    auto interfaces = HubUsbTest::ft4222Interfaces();
    interfaces.insert(interfaces.begin(), {"FT1A2B3C", "Radio controller", 0, 5, 0x04036001, 0x21});
    _ftdi.configure(interfaces);
    Ft4222SpiAdapter adapter;
    EXPECT_TRUE(adapter.setConfig("speed", "1000"));
    adapter.open();
    EXPECT_EQ(_ftdi.callLog(),
              (std::vector<std::string>{"FT_CreateDeviceInfoList", "FT_GetDeviceInfoDetail 0",
                                        "FT_GetDeviceInfoDetail 1", "FT_GetDeviceInfoDetail 2",
                                        "FT_OpenEx 17 4", "FT_OpenEx 18 4"}));
    EXPECT_EQ(_library.callLog(),
              (std::vector<std::string>{"FT4222_GPIO_Init 1 1 1 0", "FT4222_SetClock 0",
                                        "FT4222_GetClock", "FT4222_SPIMaster_Init 1 6 1 1 1",
                                        "FT4222_GetMaxTransferSize"}));
    EXPECT_TRUE(_log.contains("FT4222 detected device [1]:\n   Flags= 0x2 (DEVICE_CLOSED, "
                              "High-speed USB)\n   Type= 0xa\n   ID= 0x403601c\n   LocId= 0x11\n"
                              "   SerialNumber= \n   Description= FT4222 A\n   ftHandle= 0x0"))
        << _log.text();
    EXPECT_TRUE(_log.contains("FT4222: Max transfer size is: 1024 (-1)"));
    EXPECT_EQ(adapter.getMaxReadSize(), 1023);
    EXPECT_EQ(adapter.getMaxWriteSize(), 1023);
    EXPECT_EQ(adapter.getBusType(), 2);

    _ftdi.clearLog();
    _library.reset();
    adapter.close();
    adapter.close();
    EXPECT_EQ(_library.callLog(), std::vector<std::string>{"FT4222_UnInitialize"});
    EXPECT_EQ(_ftdi.callLog(), (std::vector<std::string>{"FT_Close", "FT_Close"}));
}

TEST_F(Ft4222SpiAdapterTest, ALargeTransferSizeIsCutToTheBuffer)
{
    _ftdi.configure({HubUsbTest::ft4222Interfaces()[0]});
    _library.setValue("max_transfer_size", 65535);
    Ft4222SpiAdapter adapter;
    adapter.open();
    EXPECT_EQ(adapter.getMaxReadSize(), 2047);
    EXPECT_TRUE(_log.contains("FT4222: Max transfer size is: 65535 (-1)"));
    EXPECT_TRUE(_log.contains(
        "FT4222: HW max transfer size is above SW limit. 2048 (-1) will be used instead."));
    EXPECT_TRUE(_library.calls("FT4222_GPIO_Init").empty()) << "no interface B";
}

TEST_F(Ft4222SpiAdapterTest, OpenFailuresReleaseWhatWasOpened)
{
    struct Case
    {
        std::vector<FakeFtd2xx::Device> devices;
        const char* ftdiEntry; // forced to fail, or null
        const char* function;  // of the FT4222 library, scripted, or null
        long result;
        const char* line;
        const char* kind;
        std::size_t closes;
    };
    const auto both = HubUsbTest::ft4222Interfaces();
    const Case cases[] = {
        {{}, nullptr, nullptr, 0, "FT4222: No device found!", "NotFoundExcept", 0},
        {{{"", "FT4222", 2, 10, 1, 0x11}},
         nullptr,
         nullptr,
         0,
         "FT4222: No device found!",
         "NotFoundExcept",
         0},
        {{both[1]}, nullptr, nullptr, 0, "FT4222: No device found!", "NotFoundExcept", 0},
        {both, "FT_CreateDeviceInfoList", nullptr, 0,
         "FT4222: Cannot create device list (error code 4)", "NotFoundExcept", 0},
        {both, "FT_GetDeviceInfoDetail", nullptr, 0, "FT4222: No device found!", "NotFoundExcept",
         0},
        {both, "FT_OpenEx", nullptr, 0, "FT4222: Fail to open 'FT4222 A' interface!", "OpenExcept",
         0},
        {both, nullptr, "FT4222_GPIO_Init", 1, "FT4222: Fail to configure GPIO", "OpenExcept", 2},
        {both, nullptr, "FT4222_SetClock", 1, "FT4222: Fail to set system clock!", "OpenExcept", 2},
        {both, nullptr, "FT4222_GetClock", 1, "FT4222: Fail to retrieve system clock!",
         "OpenExcept", 2},
        {both, nullptr, "FT4222_SPIMaster_Init", 1, "FT4222: Fail to configure device!",
         "OpenExcept", 2},
        {both, nullptr, "FT4222_GetMaxTransferSize", 1,
         "FT4222: Fail to retrieve max transfer size value!", "OpenExcept", 2},
    };
    for (const Case& c : cases)
    {
        _ftdi.configure(c.devices);
        if (c.ftdiEntry)
            _ftdi.fail(c.ftdiEntry, 4);
        _library.reset();
        if (c.function)
            _library.setResult(c.function, c.result);
        _log.clear();
        {
            Ft4222SpiAdapter adapter;
            EXPECT_EQ(thrownKind([&] { adapter.open(); }), c.kind) << c.line;
            EXPECT_TRUE(_log.contains(c.line)) << c.line << "\n" << _log.text();
            EXPECT_EQ(_ftdi.calls("FT_Close").size(), c.closes) << c.line;
            EXPECT_EQ(_library.calls("FT4222_UnInitialize").size(), c.closes ? 1u : 0u) << c.line;
        }
        EXPECT_EQ(_ftdi.calls("FT_Close").size(), c.closes) << "released once: " << c.line;
    }

    // A system clock other than 60 MHz read back.
    _ftdi.configure(both);
    _library.reset();
    _library.setValue("clock", 2);
    _log.clear();
    Ft4222SpiAdapter adapter;
    EXPECT_EQ(thrownKind([&] { adapter.open(); }), "OpenExcept");
    EXPECT_TRUE(_log.contains("FT4222: unexpected system clock value: 2 (!= 0)"));
    EXPECT_EQ(_ftdi.calls("FT_Close").size(), 2u);
}

TEST_F(Ft4222SpiAdapterTest, RegistersAreOneSpiTransactionEach)
{
    _ftdi.configure({HubUsbTest::ft4222Interfaces()[0]});
    Ft4222SpiAdapter adapter;
    std::uint8_t data[3] = {};
    EXPECT_EQ(thrownKind([&] { adapter.readReg(0x10, data, 3); }), "TransportExcept") << "not open";
    adapter.open();
    _library.reset();
    _library.queueIn(DeviceIOTest::bytes({0xFF, 1, 2, 3}));
    adapter.readReg(0x10, data, 3);
    EXPECT_EQ(_library.callLog(),
              std::vector<std::string>{"FT4222_SPIMaster_SingleReadWrite [90 00 00 00] 1"});
    EXPECT_EQ(std::vector<int>(data, data + 3), (std::vector<int>{1, 2, 3}));

    _library.reset();
    const std::uint8_t out[2] = {0xAB, 0xCD};
    adapter.writeReg(0x90, out, 2);
    EXPECT_EQ(_library.callLog(),
              std::vector<std::string>{"FT4222_SPIMaster_SingleWrite [10 ab cd] 1"});

    struct Case
    {
        const char* function;
        long result;
        unsigned long limit;
        bool read;
        const char* line;
    };
    const Case cases[] = {
        {nullptr, 0, 2, true,
         "FT4222: read_reg() = 0 - fail to read 3 bytes from reg 10 (transferred: 2/4)"},
        {"FT4222_SPIMaster_SingleReadWrite", 5, 100, true,
         "FT4222: read_reg() = 5 - fail to read 3 bytes from reg 10 (transferred: 4/4)"},
        {nullptr, 0, 1, false,
         "FT4222: write_reg() = 0 - fail to write 2 bytes to reg 1a (transferred: 1/3)"},
        {"FT4222_SPIMaster_SingleWrite", 6, 100, false,
         "FT4222: write_reg() = 6 - fail to write 2 bytes to reg 1a (transferred: 3/3)"},
    };
    for (const Case& c : cases)
    {
        _library.reset();
        _log.clear();
        if (c.function)
            _library.setResult(c.function, c.result);
        _library.limit(c.limit);
        EXPECT_EQ(thrownKind(
                      [&]
                      {
                          if (c.read)
                              adapter.readReg(0x10, data, 3);
                          else
                              adapter.writeReg(0x1A, out, 2);
                      }),
                  "TransportExcept")
            << c.line;
        EXPECT_EQ(_log.lines(), std::vector<std::string>{c.line});
    }

    _library.reset();
    std::vector<std::uint8_t> large(1024);
    EXPECT_EQ(thrownKind([&] { adapter.writeReg(0, large.data(), 1024); }), "TransportExcept");
    EXPECT_TRUE(_library.callLog().empty()) << "above the limit nothing is sent";
}
