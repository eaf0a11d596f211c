// The Cheetah SPI adapter against the stand-in of its vendor library:
// choosing the device, its failure lines, and register transfers as one
// shifted batch each.
#include "Hub/CheetahAdapter.h"

#include "UsbAdapterTestSupport.h"

#include <memory>

using Hub::CheetahAdapter;
using HubUsbTest::thrownKind;

namespace
{

class CheetahAdapterTest : public ::testing::Test
{
protected:
    HubFake::DriverLog _log;
    HubUsbTest::SelectedStandIn _library{FakeUsb::cheetahPath(), "QB_CHEETAH_LIBRARY"};
};

} // namespace

TEST_F(CheetahAdapterTest, OpenFailuresNameTheStepAndKeepAnOpenedHandleUntilClosed)
{
    struct Case
    {
        std::vector<FakeUsb::Device> devices;
        const char* uid;
        const char* function; // scripted, or null
        long result;
        const char* line;
        const char* kind;
        bool opened;
    };
    const std::vector<FakeUsb::Device> two{{1, 5}, {2, 6}};
    const Case cases[] = {
        {{}, nullptr, nullptr, 0, "No Cheetah device connected", "NotFoundExcept", false},
        {two, nullptr, "c_ch_find_devices_ext", -4,
         "Cheetah device cannot be found (error = -4 'fake status')", "NotFoundExcept", false},
        {two, "77", nullptr, 0, "Cheetah device with UID 77 not found", "NotFoundExcept", false},
        {{{0x8001, 5}, {2, 6}},
         nullptr,
         nullptr,
         0,
         "Cheetah device is not free",
         "OpenExcept",
         false},
        {two, nullptr, "c_ch_open", -7, "Fail to open Cheetah device (error = -7 'fake status')",
         "OpenExcept", false},
        {two, nullptr, "c_ch_spi_configure", 2,
         "Fail to configure Cheetah device (error 2 'fake status')", "OpenExcept", true},
        {two, nullptr, "c_ch_spi_bitrate", 3000,
         "Fail to set Cheetah device SPI clock speed @ 4000 (error 3000 'fake status')",
         "OpenExcept", true},
        {two, nullptr, "c_ch_target_power", 0,
         "Fail to enable target power from Cheetah device (error 0 'fake status')", "OpenExcept",
         true},
    };
    for (const Case& c : cases)
    {
        _library.reset();
        _library.setDevices(c.devices);
        if (c.function)
            _library.setResult(c.function, c.result);
        auto adapter = std::make_unique<CheetahAdapter>();
        if (c.uid)
        {
            EXPECT_TRUE(adapter->setConfig("uid", c.uid));
        }
        _log.clear();
        EXPECT_EQ(thrownKind([&] { adapter->open(); }), c.kind) << c.line;
        EXPECT_TRUE(_log.contains(c.line)) << _log.text();
        adapter.reset();
        EXPECT_EQ(_library.calls("c_ch_close").size(), c.opened ? 1u : 0u) << c.line;
    }
}

TEST_F(CheetahAdapterTest, OpensTheWantedDeviceInSpiMode3AndPowersIt)
{
    _library.setDevices({{1, 5}, {0x8002, 6}, {3, 77}});
    CheetahAdapter adapter;
    EXPECT_TRUE(adapter.setConfig("uid", "77"));
    EXPECT_TRUE(adapter.setConfig("speed", "8000"));
    adapter.open();
    EXPECT_EQ(HubUsbTest::withoutVersion(_library.callLog()),
              (std::vector<std::string>{"c_ch_find_devices_ext 16 16", "c_ch_open 3",
                                        "c_ch_spi_configure 3 1 1 0 0", "c_ch_spi_bitrate 3 8000",
                                        "c_ch_target_power 3 1", "c_ch_sleep_ms 100"}));
    EXPECT_TRUE(_log.contains("Setting SPI speed to 8000 kHz for Cheetah device..."));

    _library.reset();
    _library.setResult("c_ch_target_power", 1);
    adapter.close();
    adapter.close();
    EXPECT_EQ(_library.callLog(),
              (std::vector<std::string>{"c_ch_target_power 3 0", "c_ch_close 3"}));
    EXPECT_TRUE(
        _log.contains("Fail to disable target power for Cheetah device (error 1 'fake status')"));
}

TEST_F(CheetahAdapterTest, RegistersAreShiftedAsOneBatch)
{
    _library.setDevices({{1, 5}});
    CheetahAdapter adapter;
    adapter.open();
    _library.reset();
    _library.queueIn(DeviceIOTest::bytes({0xEE, 0x11, 0x22}));
    std::uint8_t data[2] = {};
    adapter.readReg(5, data, 2);
    EXPECT_EQ(
        _library.callLog(),
        (std::vector<std::string>{"c_ch_spi_queue_clear 1", "c_ch_spi_queue_oe 1 1",
                                  "c_ch_spi_queue_ss 1 1", "c_ch_spi_queue_byte 1 1 133",
                                  "c_ch_spi_queue_array 1 2", "c_ch_spi_queue_ss 1 0",
                                  "c_ch_spi_queue_oe 1 0", "c_ch_spi_batch_shift 1 3 [85 00 00]"}));
    EXPECT_EQ(data[0], 0x11);
    EXPECT_EQ(data[1], 0x22);

    _library.reset();
    const std::uint8_t one = 1;
    adapter.writeReg(0x85, &one, 1);
    EXPECT_EQ(_library.calls("c_ch_spi_batch_shift"),
              std::vector<std::string>{"c_ch_spi_batch_shift 1 2 [05 01]"});

    _library.reset();
    adapter.writeReg(5, nullptr, 0);
    EXPECT_TRUE(_library.calls("c_ch_spi_queue_array").empty()) << "one byte needs no array";
    EXPECT_EQ(_library.calls("c_ch_spi_batch_shift"),
              std::vector<std::string>{"c_ch_spi_batch_shift 1 1 [05]"});
}

TEST_F(CheetahAdapterTest, AFailedShiftIsATransportError)
{
    _library.setDevices({{1, 5}});
    CheetahAdapter adapter;
    adapter.open();
    struct Case
    {
        const char* function;
        long result;
        const char* line;
    };
    const Case cases[] = {
        {"c_ch_spi_queue_clear", -1, "ch_spi_queue_clear failed with error = -1 'fake status')"},
        {"c_ch_spi_queue_oe", 4, "ch_spi_queue_oe failed with error = 4 'fake status')"},
        {"c_ch_spi_queue_ss", 4, "ch_spi_queue_ss failed with error = 4 'fake status')"},
        {"c_ch_spi_queue_byte", 0,
         "Cannot push 1 bytes to Cheetah queue (error = 0 'fake status')"},
        {"c_ch_spi_queue_array", 1,
         "Cannot push 2 bytes to Cheetah queue (error = 1 'fake status')"},
        {"c_ch_spi_batch_shift", 2, "Error shifting Cheetah queue. Returned 2 (expected 3)"},
    };
    for (const Case& c : cases)
    {
        _library.reset();
        _log.clear();
        _library.setResult(c.function, c.result);
        std::uint8_t data[2] = {};
        EXPECT_EQ(thrownKind([&] { adapter.readReg(5, data, 2); }), "TransportExcept") << c.line;
        EXPECT_EQ(_log.lines(), std::vector<std::string>{c.line});
    }
}
