// The Aardvark I2C adapter against the stand-in of its vendor library:
// finding and opening the one free device, its failure lines, register
// transfers as I2C requests, slave mode and closing.
#include "Hub/AardvarkI2cAdapter.h"

#include "UsbAdapterTestSupport.h"

#include <memory>

using Hub::AardvarkI2cAdapter;
using HubUsbTest::thrownKind;

namespace
{

class AardvarkI2cAdapterTest : public ::testing::Test
{
protected:
    // One free device, opened.
    void openOne()
    {
        _library.setDevices({{3, 0}});
        ASSERT_NO_THROW(_adapter->open()) << _log.text();
        _library.reset();
        _library.setDevices({{3, 0}});
    }

    HubFake::DriverLog _log;
    HubUsbTest::SelectedStandIn _library{FakeUsb::aardvarkPath(), "QB_AARDVARK_LIBRARY"};
    std::unique_ptr<AardvarkI2cAdapter> _adapter = std::make_unique<AardvarkI2cAdapter>();
};

} // namespace

TEST_F(AardvarkI2cAdapterTest, OpenFailuresNameTheStepAndKeepAnOpenedHandleUntilClosed)
{
    struct Case
    {
        std::vector<FakeUsb::Device> devices;
        const char* function; // scripted, or null
        long result;
        const char* line;
        const char* kind;
        bool opened;
    };
    const std::vector<FakeUsb::Device> one{{3, 0}};
    const Case cases[] = {
        {{{3, 0}, {4, 0}},
         nullptr,
         0,
         "More than one Aardvark device connected (2)",
         "NotFoundExcept",
         false},
        {{}, nullptr, 0, "No Aardvark device connected", "NotFoundExcept", false},
        {one, "c_aa_find_devices", -5, "Aardvark device cannot be found (error = -5 'fake status')",
         "NotFoundExcept", false},
        {{{0x8003, 0}}, nullptr, 0, "Connected Aardvark device is not free", "OpenExcept", false},
        {one, "c_aa_open", 0, "Fail to open Aardvark device (error = 0 'fake status')",
         "OpenExcept", false},
        {one, "c_aa_configure", -10, "Fail to configure Aardvark device (error -10 'fake status')",
         "Except", true},
        {one, "c_aa_i2c_bitrate", 100,
         "Fail to set  Aardvark device I2C clock speed @ 400 (error 100 'fake status')", "Except",
         true},
        {one, "c_aa_i2c_pullup", 1,
         "Fail to enable I2C pull for Aardvark device (error 1 'fake status')", "Except", true},
        {one, "c_aa_target_power", 2, "Fail to enable target power (error 2 'fake status')",
         "Except", true},
        {one, "c_aa_gpio_direction", -1,
         "Fail to configure gpio for Aardvark device (error -1 'fake status')", "Except", true},
    };
    for (const Case& c : cases)
    {
        _library.reset();
        _log.clear();
        _library.setDevices(c.devices);
        if (c.function)
            _library.setResult(c.function, c.result);
        auto adapter = std::make_unique<AardvarkI2cAdapter>();
        EXPECT_EQ(thrownKind([&] { adapter->open(); }), c.kind) << c.line;
        EXPECT_EQ(_log.lines(), std::vector<std::string>{c.line});
        adapter.reset();
        EXPECT_EQ(_library.calls("c_aa_close").size(), c.opened ? 1u : 0u) << c.line;
    }
}

TEST_F(AardvarkI2cAdapterTest, OpensTheDeviceAsMasterWithGpioAndPowerAndUndoesItOnClose)
{
    _library.setDevices({{3, 0}});
    EXPECT_FALSE(_adapter->setConfig("clock", "100"));
    _adapter->open();
    // The library's version is asked only when it is first loaded.
    EXPECT_EQ(HubUsbTest::withoutVersion(_library.callLog()),
              (std::vector<std::string>{"c_aa_find_devices 1", "c_aa_open 3", "c_aa_configure 1 2",
                                        "c_aa_i2c_bitrate 1 100", "c_aa_i2c_pullup 1 3",
                                        "c_aa_target_power 1 3", "c_aa_gpio_direction 1 48",
                                        "c_aa_gpio_set 1 48", "c_aa_sleep_ms 100"}));
    EXPECT_EQ(_adapter->getBusType(), 1);
    EXPECT_EQ(_adapter->getMaxReadSize(), 4096);

    _library.reset();
    _library.setResult("c_aa_close", 0);
    _adapter->close();
    _adapter->close();
    EXPECT_EQ(_library.callLog(),
              (std::vector<std::string>{"c_aa_gpio_set 1 0", "c_aa_gpio_direction 1 0",
                                        "c_aa_target_power 1 0", "c_aa_close 1"}))
        << "a closed adapter ignores close";
    EXPECT_TRUE(_log.contains("Fail to close Aardvark device (error 0 'fake status')"));
}

TEST_F(AardvarkI2cAdapterTest, RegistersAreOneI2cRequestToTheChip)
{
    openOne();
    _library.queueIn(DeviceIOTest::bytes({1, 2, 3, 4, 5, 6}));
    std::uint8_t data[6] = {};
    _adapter->readReg(0x12, data, 6);
    EXPECT_EQ(_library.callLog(), std::vector<std::string>{"c_aa_i2c_write_read 1 107 0 [12] 6"});
    EXPECT_EQ(std::vector<int>(data, data + 6), (std::vector<int>{1, 2, 3, 4, 5, 6}));

    _library.reset();
    const std::uint8_t out[3] = {0xA0, 0x0B, 0xFF};
    _adapter->writeReg(0x20, out, 3);
    EXPECT_EQ(_library.callLog(),
              std::vector<std::string>{"c_aa_i2c_write_ext 1 107 0 [20 a0 0b ff]"});
}

TEST_F(AardvarkI2cAdapterTest, FailedRequestsAreTransportErrorsWithTheirCounts)
{
    openOne();
    struct Case
    {
        const char* function;
        long result;
        unsigned long limit;
        bool read;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"c_aa_i2c_write_read", 3, 100, true, {"Fail to perform I2C request (error = 3):"}},
        {nullptr,
         0,
         4,
         true,
         {"Fail to perform I2C request (error = 0):", "Read 4 byte(s) instead of 6"}},
        {nullptr,
         0,
         0,
         true,
         {"Fail to perform I2C request (error = 0):", "Wrote 0 byte(s) instead of 1",
          "Read 0 byte(s) instead of 6"}},
        {nullptr,
         0,
         2,
         false,
         {"Fail to perform I2C request (error = 0):", "Wrote 2 byte(s) instead of 4"}},
        {"c_aa_i2c_write_ext", 1, 100, false, {"Fail to perform I2C request (error = 1):"}},
    };
    for (const Case& c : cases)
    {
        _library.reset();
        _log.clear();
        if (c.function)
            _library.setResult(c.function, c.result);
        _library.limit(c.limit);
        std::uint8_t data[6] = {};
        EXPECT_EQ(thrownKind(
                      [&]
                      {
                          if (c.read)
                              _adapter->readReg(0x12, data, 6);
                          else
                              _adapter->writeReg(0x12, data, 3);
                      }),
                  "TransportExcept");
        EXPECT_EQ(_log.lines(), c.lines);
    }

    _library.reset();
    std::vector<std::uint8_t> large(4097);
    EXPECT_EQ(thrownKind([&] { _adapter->writeReg(0, large.data(), 4097); }), "TransportExcept");
    EXPECT_TRUE(_library.callLog().empty()) << "nothing beyond the buffer is sent";
}

TEST_F(AardvarkI2cAdapterTest, InSlaveModeTheDongleAnswersAndReadsWhatAMasterWrote)
{
    _library.setDevices({{3, 0}});
    _adapter->setConfig("slavemode", "1");
    _adapter->setConfig("addr", "0x6C");
    _adapter->open();
    EXPECT_EQ(_library.calls("c_aa_target_power"),
              std::vector<std::string>{"c_aa_target_power 1 0"});
    EXPECT_EQ(_library.calls("c_aa_i2c_slave_set_response"),
              std::vector<std::string>{"c_aa_i2c_slave_set_response 1 [41 42 43 44 45 46 47 48 49 "
                                       "4a 4b 4c 4d 4e 4f 50 51 52 53 54 55 56 57 58 59 5a]"});
    EXPECT_EQ(_library.calls("c_aa_i2c_slave_enable"),
              std::vector<std::string>{"c_aa_i2c_slave_enable 1 108 0 0"});
    EXPECT_TRUE(_library.calls("c_aa_i2c_pullup").empty());

    std::uint8_t data[8];
    data[0] = 0xEE;
    _adapter->readReg(0x12, data, 8);
    EXPECT_EQ(data[0], 0) << "nothing pending";

    _library.queueIn(DeviceIOTest::bytes({7, 8, 9}));
    _adapter->readReg(0x12, data, 8);
    EXPECT_EQ(std::vector<int>(data, data + 4), (std::vector<int>{3, 7, 8, 9}));
    EXPECT_EQ(_library.calls("c_aa_i2c_slave_read"),
              std::vector<std::string>{"c_aa_i2c_slave_read 1 7"});
    EXPECT_TRUE(_library.calls("c_aa_i2c_write_read").empty());
}
