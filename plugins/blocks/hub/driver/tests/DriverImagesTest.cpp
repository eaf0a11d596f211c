// Loading the four firmware images against the chip fake: FLASH through
// SRAM, erase and DMA; SRAM; the KPX programs placed by the firmware.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"

using HubDriverTest::DriverFixture;

namespace
{

const auto image = HubDriverTest::patternImage;

class DriverImagesTest : public DriverFixture
{
protected:
    int32_t load(int kind, const std::vector<std::uint8_t>& bytes, int verify = 1, int force = 0)
    {
        return loadImage(kind, bytes, verify, force);
    }
};

} // namespace

TEST_F(DriverImagesTest, FlashLoadsWriteOnlyWhatDiffers)
{
    struct Case
    {
        const char* what;
        std::size_t size;
        bool sameAsChip;
        int force;
        bool corrupt;
        int status;
        int erases;
        int resets; // soft resets of the load
        const char* line;
    };
    const Case cases[] = {
        {"equal, no force", 4096, true, 0, false, DRIVER_SUCCESS, 0, 1,
         "Provided image identical to device's FLASH memory. Ending load process."},
        {"equal, forced", 4096, true, 1, false, DRIVER_SUCCESS, 1, 2, "Flash complete."},
        {"different", 5000, false, 0, false, DRIVER_SUCCESS, 1, 2, "Flash complete."},
        {"the largest image", 65536, false, 1, false, DRIVER_SUCCESS, 1, 2, "Flash complete."},
        {"one byte too large", 65537, false, 1, false, DRIVER_ERROR_SIZE, 0, 1,
         "Checking if image fits in memory (limits: 65537 < 65536 and < 65536)..."},
        {"a verify difference", 300, false, 0, true, DRIVER_ERROR_UNSPECIFIED, 1, 1,
         "Image verification failed"},
    };
    for (const Case& c : cases)
    {
        // Images of one size share their bytes, others differ from the chip's.
        const auto bytes = image(c.size, static_cast<std::uint8_t>(c.size % 251));
        if (c.sameAsChip)
            std::copy(bytes.begin(), bytes.end(), _chip->flash().begin());
        _chip->setDmaCorrupting(c.corrupt);
        const int erases = _chip->massErases();
        const int resets = _chip->softResets();
        _log.clear();
        EXPECT_EQ(load(0, bytes, 1, c.force), c.status) << c.what << "\n" << _log.text();
        EXPECT_EQ(_chip->massErases() - erases, c.erases) << c.what;
        EXPECT_EQ(_chip->softResets() - resets, c.resets) << c.what;
        EXPECT_TRUE(_log.contains(c.line)) << c.what << "\n" << _log.text();
        if (c.status == DRIVER_SUCCESS)
        {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), _chip->flash().begin())) << c.what;
        }
        EXPECT_EQ(chip()->inhibitDepth, 0) << c.what;
    }
}

TEST_F(DriverImagesTest, EraseAndDmaRunWithinTheirBudgets)
{
    EXPECT_EQ(kx51xx_mass_erase(chip(), 10), DRIVER_ERROR_NOT_IMPLEMENTED);
    EXPECT_EQ(_chip->reg(0, 252) & 0x02, 0x02) << "FLASH_IFRN_DIS was set first";
    EXPECT_EQ(_chip->massErases(), 0);
    EXPECT_EQ(chip()->inhibitDepth, 0);

    _chip->setEraseMilliseconds(-1);
    long long before = slept();
    EXPECT_EQ(kx51xx_mass_erase(chip(), 255), DRIVER_ERROR_TIMEOUT);
    EXPECT_EQ(slept() - before, 10000);
    EXPECT_TRUE(_log.contains("Timeout while waiting for MASS ERASE to complete"));

    _chip->setDmaCompleting(false);
    before = slept();
    EXPECT_EQ(kx51xx_channel_transfer(chip(), 1, 0x20000000, 0, 16), DRIVER_ERROR_TIMEOUT);
    EXPECT_EQ(slept() - before, 5000);

    _chip->setFlashIdle(false);
    _chip->setEraseMilliseconds(5);
    _chip->setDmaCompleting(true);
    _log.clear();
    EXPECT_EQ(load(0, image(64, 1), 0, 1), DRIVER_ERROR_TIMEOUT);
    EXPECT_TRUE(_log.contains("Error -4 !")) << _log.text();
}

TEST_F(DriverImagesTest, SramImagesAreWrittenAndVerified)
{
    const auto bytes = image(1000, 9);
    ASSERT_EQ(load(1, bytes), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(_chip->memory(0x20000000 + 999, _time.now()), bytes[999]);
    EXPECT_TRUE(
        _log.contains("Extended FW binary successfully loaded into RAM @ address 0x20000000 ..."));
    EXPECT_EQ(load(4, bytes), DRIVER_ERROR_BAD_ARGUMENT);
}

class DriverKpxTest : public DriverImagesTest
{
protected:
    void SetUp() override
    {
        boot();
        _adapter.clearTransfers();
    }
};

TEST_F(DriverKpxTest, KpxProgramsGoWhereTheFirmwareSays)
{
    const auto bytes = image(4096, 5);
    _chip->firmware().setLoadAddress(1, 0x20004000);
    ASSERT_EQ(load(2, bytes), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(_chip->memory(0x20004000 + 4095, _time.now()), bytes[4095]);
    const auto& commands = _chip->firmware().commands();
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[commands.size() - 2].payload.substr(0, 6),
              (std::string{1, 1, 0, 0x10, 0, 0}));
    EXPECT_EQ(commands.back().payload.substr(0, 6), (std::string{1, 3, 0, 0, 0, 0}));

    struct Case
    {
        const char* what;
        std::function<void(HubFake::FakeFirmware&)> script;
        int kind;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"nowhere to put it", [](HubFake::FakeFirmware& f) { f.setLoadAddress(1, 0); }, 2,
         DRIVER_ERROR_UNSPECIFIED, "Cannot load 4096 to memory"},
        {"a failed check", [](HubFake::FakeFirmware& f) { f.setIntegrity(0x1234); }, 2,
         DRIVER_ERROR_UNSPECIFIED, "CRC check does not match (got 0x1234 vs 0x0 expected)"},
        {"an echo of another memory", [](HubFake::FakeFirmware& f) { f.setLoadEcho(1); }, 3,
         DRIVER_ERROR_UNEXPECTED, "who:  received 1 vs 2 expected"},
    };
    for (const Case& c : cases)
    {
        HubFake::FakeFirmware& firmware = _chip->firmware();
        firmware.setLoadAddress(1, 0x20004000);
        firmware.setIntegrity(0);
        c.script(firmware);
        _log.clear();
        EXPECT_EQ(load(c.kind, bytes), c.status) << c.what;
        EXPECT_TRUE(_log.contains(c.line)) << c.what << "\n" << _log.text();
    }
}

TEST_F(DriverKpxTest, AProgramTheFirmwareKeepsIsNotWritten)
{
    _chip->firmware().setLoadAddress(2, 0x80001000);
    _chip->firmware().setPing(40, 1);
    ASSERT_EQ(load(3, image(256, 1)), DRIVER_SUCCESS) << _log.text();
    EXPECT_TRUE(writesTo(116).empty()) << "no memory write";
    EXPECT_EQ(_chip->firmware().commands().back().command, 14) << "the high-rate gyro ping";
    EXPECT_EQ(chip()->noLowPower, 1);
    EXPECT_TRUE(
        _log.contains("High rate gyro is available. Do not set the chip to low power mode."));

    _chip->firmware().setPing(40, 0);
    ASSERT_EQ(load(3, image(256, 1)), DRIVER_SUCCESS);
    EXPECT_EQ(chip()->noLowPower, 0);
    EXPECT_TRUE(_log.contains("High rate gyro is not available."));

    _adapter.clearTransfers();
    EXPECT_EQ(load(4, image(16, 1)), DRIVER_ERROR_BAD_ARGUMENT);
    EXPECT_TRUE(_adapter.transfers().empty()) << "no chip traffic";
}

TEST_F(DriverImagesTest, AnSramImageMustFitTheSram)
{
    const int resets = _chip->softResets();
    EXPECT_EQ(load(1, image(65537, 3)), DRIVER_ERROR_SIZE);
    EXPECT_EQ(_chip->softResets(), resets) << "refused before touching the chip";
    EXPECT_TRUE(_log.contains("Image of 65537 bytes does not fit in SRAM (65536 bytes)"))
        << _log.text();
    EXPECT_EQ(load(1, image(65536, 3)), DRIVER_SUCCESS) << _log.text();
}
