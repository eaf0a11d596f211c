// Reset, boot, firmware information and the watchdog of the chip driver
// against the chip fake and its firmware.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"

using HubDriverTest::DriverFixture;

namespace
{

// Nothing is booted in advance: each test brings the chip up itself, after scripting the fake
// where it needs to.
class DriverBootTest : public DriverFixture
{
};

} // namespace

TEST_F(DriverBootTest, BootsTheChipAndReadsItsFirmware)
{
    // Version and clock rate must be set before setup, which reads both and stores them in the
    // device.
    _chip->firmware().setVersion(3, 1, 0, "-dev", 0x04030201);
    _chip->firmware().setNanosecondsPerTick(31250);
    ASSERT_EQ(_device.device.ops->setup(&_device), DRIVER_SUCCESS) << _log.text();
    EXPECT_TRUE(_log.contains("Firmware version: 3.1.0-dev")) << _log.text();
    EXPECT_TRUE(_log.contains("WHOAMI value: 0x91"));
    EXPECT_TRUE(_log.contains("We're good to go !"));
    EXPECT_EQ(_device.started, 1) << "setup reset the chip first";
    EXPECT_EQ(_chip->softResets(), 1);
    EXPECT_EQ(_device.clock, 31250u);
    EXPECT_EQ(_device.fwInfo.infoWord, 0x04030201u);
    EXPECT_EQ(_chip->reg(0, 2) & 0x09, 0x09) << "the M0 runs";
    // Mask 0x14 covers two bits at once: 0x10 must be set and 0x04 clear.
    EXPECT_EQ(_chip->reg(0, 6) & 0x14, 0x10) << "sleep mode without low power";
    EXPECT_EQ(chip()->fifos[1].packetSize, 14);
    // The size is kept one below the byte count: 16 packets of 14 bytes are 224, stored as 223.
    EXPECT_EQ(chip()->fifos[0].size, 16 * 14 - 1);

    _chip->firmware().setVersion(4, 2, 7, "12345678");
    kx51xx_fw_info info{};
    // Filled with a visible character, so that the terminator after an eight-character suffix has
    // to come from the driver and not from zeroed memory.
    std::memset(&info, 'x', sizeof info);
    ASSERT_EQ(_device.device.ops->get_fw_info(&_device, &info), DRIVER_SUCCESS);
    EXPECT_EQ(info.major, 4);
    EXPECT_EQ(info.patch, 7);
    EXPECT_STREQ(info.suffix, "12345678") << "eight characters, still terminated";
}

TEST_F(DriverBootTest, ABootThatFailsSaysWhy)
{
    struct Case
    {
        const char* what;
        std::function<void(HubFake::FakeKx5170&)> script;
        int status;
        const char* line;
        // Whether the general line about setting up the device is expected too; failures before
        // that stage log only their own.
        bool setupLine;
    };
    // The two pings differ: an answer of 0 gives an unspecified error at once, no answer a
    // timeout, logged as -4. The last row puts 255 into FIFO 1's packet size register, one over
    // the maximum of 254.
    const Case cases[] = {
        {"identity 255", [](HubFake::FakeKx5170& c) { c.setWhoAmI(255); }, DRIVER_ERROR_UNSPECIFIED,
         "Unexpected WHOAMI value 0xff. Aborting setup.", false},
        {"identity 0", [](HubFake::FakeKx5170& c) { c.setWhoAmI(0); }, DRIVER_ERROR_UNSPECIFIED,
         "Unexpected WHOAMI value 0x0. Aborting setup.", false},
        {"system ping answered 0", [](HubFake::FakeKx5170& c) { c.firmware().setPing(0, 0); },
         DRIVER_ERROR_UNSPECIFIED, "System not responding. Something went wrong.", true},
        {"no answer to the ping", [](HubFake::FakeKx5170& c) { c.firmware().setSilent(14, true); },
         DRIVER_ERROR_TIMEOUT, "Error -4 while setting-up device.", true},
        {"a soft reset that never ends", [](HubFake::FakeKx5170& c) { c.setResetReads(100); },
         DRIVER_ERROR_TIMEOUT, "Kx51xx soft reset returned -4", false},
        {"no firmware version", [](HubFake::FakeKx5170& c) { c.firmware().setSilent(11, true); },
         DRIVER_ERROR_TIMEOUT, "Error -4 when reading firmware version", true},
        {"a FIFO packet size the driver cannot take",
         [](HubFake::FakeKx5170& c) { c.setReg(0, 230, 255); }, DRIVER_ERROR_UNSPECIFIED,
         "fifo 1 pkt_size value=255 (maximum supported value is 254).\n\tThis was unexpected",
         true},
    };
    for (const Case& c : cases)
    {
        // A new fake for each row, as the scripts change its state for good. It is attached and
        // the driver reinitialised before the script runs, so the fault first shows in setup.
        _chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, _time.now());
        _adapter.setTarget(_chip);
        reinit();
        c.script(*_chip);
        _log.clear();
        EXPECT_EQ(kx51xx_setup(&_device), c.status) << c.what;
        EXPECT_TRUE(_log.contains(c.line)) << c.what << "\n" << _log.text();
        // Compares both ways, so a row also fails when the general line appears where it should
        // not.
        EXPECT_EQ(_log.contains("while setting-up device."), c.setupLine) << c.what;
    }
}

TEST_F(DriverBootTest, TheWatchdogWaitsASecondThenResets)
{
    ASSERT_EQ(kx51xx_setup(&_device), DRIVER_SUCCESS) << _log.text();
    // Two status reads find nothing and the third succeeds, with a sleep of 10 after each miss: 2
    // * 10 = 20.
    _chip->setWatchdogReads(2);
    const long long before = slept();
    EXPECT_EQ(kx51xx_poll_watchdog(&_device), DRIVER_SUCCESS);
    EXPECT_EQ(slept() - before, 20) << "answered at the third status read";

    // A negative count means that the watchdog does not answer at all.
    _chip->setWatchdogReads(-1);
    // Setup has already reset the chip, so the test counts from here and not from zero.
    const int resets = _chip->softResets();
    const long long start = slept();
    EXPECT_EQ(kx51xx_poll_watchdog(&_device), DRIVER_ERROR_WATCHDOG);
    EXPECT_GE(slept() - start, 1000);
    // Leaves 200 for the reset, which sleeps 10 first and then in steps of 100.
    EXPECT_LE(slept() - start, 1200) << "a second of polling and one reset";
    EXPECT_EQ(_chip->softResets(), resets + 1);
    // The reset after a watchdog failure leaves the device marked as started, so the caller gets
    // the error but no stopped device.
    EXPECT_EQ(_device.started, 1);
}

TEST_F(DriverBootTest, CleanupResetsAndTheTableLeavesLaterEntriesOut)
{
    ASSERT_EQ(kx51xx_reset(&_device), DRIVER_SUCCESS);
    EXPECT_EQ(_device.started, 1);
    EXPECT_TRUE(_log.contains("Reseting device..."));
    EXPECT_EQ(_device.device.ops->cleanup(&_device), DRIVER_SUCCESS);
    EXPECT_EQ(_device.started, 0);
    // One reset from kx51xx_reset and one from cleanup.
    EXPECT_EQ(_chip->softResets(), 2);
    std::uint8_t identity = 0;
    // The identity can still be read after cleanup has cleared the started mark.
    EXPECT_EQ(_device.device.ops->whoami(&_device, &identity), DRIVER_SUCCESS);
    EXPECT_EQ(identity, 0x91);
    EXPECT_EQ(_device.device.instance, &_device);
    EXPECT_EQ(_device.device.callback, &_callback);
    // The map goes from chip id to sensor type, and 255 marks a chip id without one, such as 26.
    EXPECT_EQ(_device.sensorMap[40], 61);
    EXPECT_EQ(_device.sensorMap[56], 49);
    EXPECT_EQ(_device.sensorMap[26], 255);
}

TEST_F(DriverBootTest, LargeFifosKeepTheirWholeSizes)
{
    // 20-byte packets in 128 x 32 of them: beyond 16 bits.
    _chip->setReg(0, 231 - 3, 19);
    // The configuration registers of the FIFOs run downwards, so FIFO 3 is at the base less 3.
    // Here 255 stands for 128 * 32 packets and 254 below for 128 * 31.
    _chip->setReg(0, 215 - 3, 255);
    _chip->setReg(0, 223 - 3, 254);
    ASSERT_EQ(_device.device.ops->setup(&_device), DRIVER_SUCCESS) << _log.text();
    // 81920 - 1 = 81919. Kept in 16 bits it would shrink to 16383, and the watermark of 79359 to
    // 13823.
    EXPECT_EQ(chip()->fifos[3].size, 128u * 32 * 20 - 1);
    EXPECT_EQ(chip()->fifos[3].watermark, 128u * 31 * 20 - 1);
    EXPECT_TRUE(_log.contains("fifo 3 config: pkt_size=20 size=81919 wm=79359")) << _log.text();
}
