// Register and memory access of the chip driver, power-register writes,
// soft reset and low power, against the chip fake.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"

using HubDriverTest::DriverFixture;
using HubFake::FakeKx5170;

namespace
{

// Uses the fixture's default bus, where a register address goes out with its top bit removed and
// that bit travels in the bank byte instead.
class DriverAccessTest : public DriverFixture
{
};

// Same fixture on the I2C bus, where the whole eight-bit address is sent and the bank byte carries
// the bank alone.
class DriverI2cTest : public DriverFixture
{
protected:
    DriverI2cTest() : DriverFixture(FakeKx5170::Bus::I2c) {}
};

} // namespace

// In the bank byte bit 0 is the bank and bit 1 the top bit of the register: bank 1, register 200
// gives 1 + 2 = 3 and sends 200 - 128 = 72.
TEST_F(DriverAccessTest, RegistersMapToTheBankByteAndTheRegisterSent)
{
    struct Case
    {
        std::uint8_t bank;
        std::uint8_t reg;
        std::vector<std::string> bankBytes; // written to 127 by this access
        std::uint8_t sent;
    };
    // The order of the rows matters: the third expects no bank write because the second left the
    // same bank byte selected. Moved behind the first or the fourth row, it would need one.
    const Case cases[] = {
        {0, 212, {std::string(1, '\x02')}, 84},
        {0, 0, {std::string(1, '\x00')}, 0},
        {0, 1, {}, 1},
        {1, 200, {std::string(1, '\x03')}, 72},
    };
    _chip->setReg(1, 200, 0x5A);
    for (const Case& c : cases)
    {
        // The driver keeps its selected bank across this call; only the record of transfers is
        // emptied, so that writesTo sees this row's access alone.
        _adapter.clearTransfers();
        std::uint8_t value = 0;
        ASSERT_EQ(kx51xx_serif_read(chip(), c.bank, c.reg, &value, 1), DRIVER_SUCCESS);
        EXPECT_EQ(writesTo(127), c.bankBytes) << int(c.reg);
        ASSERT_FALSE(_adapter.transfers().empty());
        // A bank select comes before the access it serves, so the last transfer is the read
        // itself.
        EXPECT_EQ(_adapter.transfers().back().reg, c.sent);
    }
    std::uint8_t value = 0;
    kx51xx_serif_read(chip(), 1, 200, &value, 1);
    EXPECT_EQ(value, 0x5A) << "the fake's bank 1 register 200";

    // The second limit is the one for writes. The driver takes up new limits in reinit, and
    // register 212 then needs a bank byte that cannot be written.
    _adapter.setLimits(4096, 0);
    reinit();
    EXPECT_EQ(kx51xx_serif_read(chip(), 0, 212, &value, 1), DRIVER_ERROR_SIZE)
        << "no bank select without writes";
}

TEST_F(DriverI2cTest, RegistersGoAsTheyAreOnI2c)
{
    _chip->setReg(0, 212, 0x21);
    std::uint8_t value = 0;
    ASSERT_EQ(kx51xx_serif_read(chip(), 0, 212, &value, 1), DRIVER_SUCCESS);
    // Bank 0 is selected explicitly on the first access, and the 128 in 212 adds nothing to the
    // byte.
    EXPECT_EQ(writesTo(127), std::vector<std::string>{std::string(1, '\0')});
    EXPECT_EQ(_adapter.transfers().back().reg, 212);
    EXPECT_EQ(value, 0x21);
}

// A register access is refused whole when it is over the limit, while a memory read is split: 100
// bytes go as 32 + 32 + 32 + 4.
TEST_F(DriverAccessTest, TransfersStayWithinTheAdapterLimits)
{
    std::vector<std::uint8_t> data(100);
    _adapter.setLimits(32, 32);
    reinit();
    std::uint8_t warm = 0;
    // Gets the bank select of the first access after reinit out of the way before the record is
    // cleared.
    kx51xx_serif_read(chip(), 0, 0, &warm, 1);
    _adapter.clearTransfers();
    EXPECT_EQ(kx51xx_serif_read(chip(), 0, 0, data.data(), 33), DRIVER_ERROR_SIZE);
    EXPECT_TRUE(_adapter.transfers().empty()) << "nothing sent";

    ASSERT_EQ(kx51xx_read_mem(chip(), 0x20000010, data.data(), 100), DRIVER_SUCCESS);
    // The address is written once, most significant byte first; the pieces that follow are read
    // from 116 without setting it again.
    EXPECT_EQ(writesTo(112), std::vector<std::string>{std::string("\x20\x00\x00\x10", 4)});
    EXPECT_EQ(readSizesOf(116), (std::vector<std::size_t>{32, 32, 32, 4}));
}

TEST_F(DriverAccessTest, ThePowerRegisterOfBank0IsWrittenTwice)
{
    const std::uint8_t reset = 0x80;
    ASSERT_EQ(kx51xx_serif_write(chip(), 0, 6, &reset, 1), DRIVER_SUCCESS);
    EXPECT_EQ(writesTo(6).size(), 2u);
    // writesTo goes by the register sent and not by the bank, so the two writes to bank 0 must be
    // gone before bank 1 is counted.
    _adapter.clearTransfers();
    ASSERT_EQ(kx51xx_serif_write(chip(), 1, 6, &reset, 1), DRIVER_SUCCESS);
    EXPECT_EQ(writesTo(6).size(), 1u) << "bank 1";

    int powerWrites = 0;
    // The counter stands last in the condition, so it goes up only for writes to register 6 of
    // bank 0, and the predicate is true for the second of them alone.
    _chip->failWhen([&powerWrites](bool write, int bank, int reg)
                    { return write && bank == 0 && reg == 6 && ++powerWrites == 2; });
    EXPECT_EQ(kx51xx_serif_write(chip(), 0, 6, &reset, 1), DRIVER_ERROR_TRANSPORT)
        << "the second write failed";
}

TEST_F(DriverAccessTest, ASoftResetThatNeverClearsTimesOut)
{
    // Far more reads than the driver makes, so the wait runs to its end.
    _chip->setResetReads(1000);
    EXPECT_EQ(kx51xx_soft_reset(chip()), DRIVER_ERROR_TIMEOUT);
    // One sleep of 10, then 20 rounds of a 100 sleep and a status read: 10 + 20 * 100 = 2010.
    std::vector<long> expected(1, 10);
    expected.insert(expected.end(), 20, 100);
    EXPECT_EQ(_time.sleeps(), expected);
    EXPECT_EQ(slept(), 2010);
    EXPECT_EQ(readSizesOf(6).size(), 20u);

    // Three reads are within the 20 rounds, so the same call now succeeds.
    _chip->setResetReads(3);
    EXPECT_EQ(kx51xx_soft_reset(chip()), DRIVER_SUCCESS);
}

TEST_F(DriverAccessTest, LowPowerStaysOffWhileInhibited)
{
    // Bit 0x04 starts set, so that the first inhibit has something to clear.
    _chip->setReg(0, 6, 0x04);
    const auto lpEn = [this] { return _chip->reg(0, 6) & 0x04; };
    ASSERT_EQ(kx51xx_lp_inhibit(chip()), DRIVER_SUCCESS);
    EXPECT_EQ(lpEn(), 0);
    // Inhibits nest: the depth is now 2, and it takes two releases to bring the bit back.
    kx51xx_lp_inhibit(chip());
    kx51xx_lp_on(chip());
    EXPECT_EQ(lpEn(), 0) << "on does nothing while inhibited";
    kx51xx_lp_release(chip());
    EXPECT_EQ(lpEn(), 0) << "the inner release";
    kx51xx_lp_release(chip());
    EXPECT_EQ(lpEn(), 0x04) << "the outer release";
    kx51xx_lp_off(chip());
    EXPECT_EQ(lpEn(), 0);
    kx51xx_lp_on(chip());
    EXPECT_EQ(lpEn(), 0x04);

    kx51xx_lp_inhibit(chip());
    kx51xx_lp_off(chip());
    EXPECT_EQ(lpEn(), 0);
    // Set while the inhibit is still held, so the release that ends it meets the flag.
    chip()->noLowPower = 1;
    kx51xx_lp_release(chip());
    EXPECT_EQ(lpEn(), 0) << "the no-low-power flag keeps it off";
}

TEST_F(DriverAccessTest, AFailedMemoryTransferReleasesItsInhibit)
{
    _chip->setReg(0, 6, 0x04);
    // Lets the address write to 112 through and fails the first data read, when the inhibit is
    // already held.
    _chip->failWhen([](bool write, int, int reg) { return !write && reg == 116; });
    std::uint8_t data[8];
    EXPECT_EQ(kx51xx_read_mem(chip(), 0x20000000, data, 8), DRIVER_ERROR_TRANSPORT);
    EXPECT_EQ(chip()->inhibitDepth, 0);
    EXPECT_EQ(_chip->reg(0, 6) & 0x04, 0x04) << "low power is back";
    // Replaces the earlier predicate; the write now fails at its address, before any data.
    _chip->failWhen([](bool write, int, int reg) { return write && reg == 112; });
    EXPECT_EQ(kx51xx_write_mem(chip(), 0x20000000, data, 8), DRIVER_ERROR_TRANSPORT);
    EXPECT_EQ(chip()->inhibitDepth, 0);
    // Without a predicate transfers succeed again, which shows that the failures left the driver
    // usable.
    _chip->failWhen(nullptr);
    EXPECT_EQ(kx51xx_read_mem(chip(), 0x20000000, data, 8), DRIVER_SUCCESS);
}

TEST_F(DriverAccessTest, FlashReadsMapTheFlashAroundTheRead)
{
    _chip->flash()[3] = 0x42;
    // The dump fills 65536 bytes, so the caller's buffer must be at least that large.
    std::vector<std::uint8_t> flash(65536);
    ASSERT_EQ(kx51xx_dump_flash(&_device, flash.data()), DRIVER_SUCCESS);
    EXPECT_EQ(flash[3], 0x42);
    EXPECT_EQ(flash[4], 0xFF);
    EXPECT_EQ(_chip->reg(0, 252) & 0x10, 0) << "unmapped again";
    EXPECT_EQ(_time.sleeps(), std::vector<long>{100});
}
