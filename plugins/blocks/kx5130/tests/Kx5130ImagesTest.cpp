// The KX5130's image kinds against its chip fake: FLASH, SRAM and the KPX
// programs as the family loads them, and the audio DSP's two images.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"

#include <functional>

using Kx5130Test::Kx5130Fixture;

namespace
{

class Kx5130ImagesTest : public Kx5130Fixture
{
protected:
    void SetUp() override
    {
        boot();
        _adapter.clearTransfers();
    }
    // A new chip and record: the DMA's done bits and the DSP's marks clear.
    void freshChip()
    {
        _chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, _time.now(),
                                                      HubFake::ChipVariant::Kx5130);
        _adapter.setTarget(_chip);
        reinit();
    }
    std::vector<std::uint8_t> memoryAt(std::uint32_t address, std::size_t size) const
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = _chip->memory(address + static_cast<std::uint32_t>(i), _time.now());
        return bytes;
    }
};

} // namespace

TEST_F(Kx5130ImagesTest, EachKindEndsAsTheFamilyLoadsIt)
{
    struct Case
    {
        const char* what;
        int kind;
        std::size_t size;
        std::function<void(HubFake::FakeKx5170&)> script;
        int status;
        std::vector<std::string> lines; // in this order, not necessarily adjacent
        int erases;
        bool memoryWritten;
    };
    const auto none = [](HubFake::FakeKx5170&) {};
    const Case cases[] = {
        {"FLASH one byte too large",
         0,
         65537,
         none,
         DRIVER_ERROR_SIZE,
         {"Attempting to load 65537 bytes into FLASH...",
          "Checking if image fits in memory (limits: 65537 < 65536 and < 65536)...", "Error -5 !",
          "Error -5 while flashing image."},
         0,
         false},
        {"FLASH equal to the chip's",
         0,
         2048,
         [](HubFake::FakeKx5170& c)
         {
             const auto same = HubDriverTest::patternImage(2048, 1);
             std::copy(same.begin(), same.end(), c.flash().begin());
         },
         DRIVER_SUCCESS,
         {"Comparing provided image to device's FLASH memory...",
          "Provided image identical to device's FLASH memory. Ending load process."},
         0,
         false},
        {"FLASH differing",
         0,
         3000,
         none,
         DRIVER_SUCCESS,
         {"Flashing image...", "Mass erasing flash...",
          "Iniating DMA transfer of 3000 bytes from 0x20000000 to 0x0...",
          "Waiting for IDLE bit to be set...", "Verifying image...", "Flash complete."},
         1,
         true},
        {"FLASH verify mismatch",
         0,
         3000,
         [](HubFake::FakeKx5170& c) { c.setDmaCorrupting(true); },
         DRIVER_ERROR_UNSPECIFIED,
         {"Verifying image...", "Image verification failed"},
         1,
         true},
        {"FLASH erase never ending",
         0,
         3000,
         [](HubFake::FakeKx5170& c) { c.setEraseMilliseconds(-1); },
         DRIVER_ERROR_TIMEOUT,
         {"Attempting to erase FLASH page 0xff...",
          "Timeout while waiting for MASS ERASE to complete", "Error -4 !"},
         1,
         true},
        {"SRAM",
         1,
         1000,
         none,
         DRIVER_SUCCESS,
         {"Attempting to load 1000 bytes into SRAM...", "Initiate loading ...",
          "Verifying image...",
          "Extended FW binary successfully loaded into RAM @ address 0x20000000 ..."},
         0,
         true},
        {"KPX3 with nowhere to go",
         2,
         4096,
         [](HubFake::FakeKx5170& c) { c.firmware().setLoadAddress(1, 0); },
         DRIVER_ERROR_UNSPECIFIED,
         {"Attempting to load 4096 bytes into KPX3...", "Initiate loading...",
          "Cannot load 4096 to memory"},
         0,
         false},
        {"KPX4",
         3,
         4096,
         none,
         DRIVER_SUCCESS,
         {"Attempting to load 4096 bytes into KPX4...", "Writing image to memory @ 0x20014000...",
          "Checking image integrity..."},
         0,
         true},
        {"an unknown kind", 6, 16, none, DRIVER_ERROR_BAD_ARGUMENT, {}, 0, false},
    };
    for (const Case& c : cases)
    {
        freshChip();
        boot();
        c.script(*_chip);
        _adapter.clearTransfers();
        _log.clear();
        const auto bytes = HubDriverTest::patternImage(c.size, 1);
        EXPECT_EQ(loadImage(c.kind, bytes), c.status) << c.what << "\n" << _log.text();
        const auto lines = _log.lines();
        auto at = lines.begin();
        for (const std::string& line : c.lines)
        {
            at = std::find(at, lines.end(), line);
            EXPECT_NE(at, lines.end()) << c.what << ": " << line << "\n" << _log.text();
        }
        EXPECT_EQ(_chip->massErases(), c.erases) << c.what;
        EXPECT_EQ(!writesTo(116).empty(), c.memoryWritten) << c.what;
        if (c.kind == 0 && c.status == DRIVER_SUCCESS)
        {
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), _chip->flash().begin())) << c.what;
        }
        if (c.kind == 3)
        {
            EXPECT_EQ(_chip->firmware().commands().back().command, 16)
                << "no high-rate gyroscope on this chip";
            EXPECT_EQ(memoryAt(0x20014000, c.size), bytes);
        }
        EXPECT_EQ(chip()->inhibitDepth, 0) << c.what;
    }
}

TEST_F(Kx5130ImagesTest, TheDspImagesGoInChunksAndOnce)
{
    const auto imem = HubDriverTest::patternImage(45000, 3);
    ASSERT_EQ(loadImage(4, imem), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(_log.lines(), (std::vector<std::string>{
                                "Attempting to load 45000 bytes into ZSP IMEM...",
                                "Writing 20000 bytes (0/45000) @ 0x60020000...",
                                "Writing 20000 bytes (20000/45000) @ 0x60024e20...",
                                "Writing 5000 bytes (40000/45000) @ 0x60029c40...",
                            }));
    EXPECT_EQ(memoryAt(0x60020000, imem.size()), imem);
    EXPECT_EQ(writesTo(8), (std::vector<std::string>{"\x51"})) << "the DSP held";
    EXPECT_EQ(_chip->dmaTransfers(), 3);

    const auto dmem = HubDriverTest::patternImage(100, 7);
    ASSERT_EQ(loadImage(5, dmem), DRIVER_SUCCESS);
    EXPECT_EQ(memoryAt(0x60000000, dmem.size()), dmem);
    EXPECT_EQ(writesTo(8).size(), 1u) << "held once per record";

    _adapter.clearTransfers();
    _log.clear();
    EXPECT_EQ(loadImage(5, HubDriverTest::patternImage(100, 9)), DRIVER_SUCCESS);
    EXPECT_EQ(loadImage(4, imem), DRIVER_SUCCESS);
    EXPECT_TRUE(_adapter.transfers().empty()) << "loaded images are not written again";
    EXPECT_EQ(memoryAt(0x60000000, dmem.size()), dmem);

    freshChip();
    _chip->setDmaCompleting(false);
    _log.clear();
    EXPECT_EQ(loadImage(5, dmem), DRIVER_ERROR_TIMEOUT);
    EXPECT_TRUE(_log.contains("Fail to copy 100 bytes from 0x20005000 to 0x60000000!"))
        << _log.text();
    EXPECT_EQ(chip()->zspFlags, 0x01) << "held, not loaded: a later load tries again";
    freshChip();
    _chip->failWhen([](bool write, int, int reg) { return write && reg == 112; });
    _log.clear();
    EXPECT_EQ(loadImage(5, dmem), DRIVER_ERROR_TRANSPORT);
    EXPECT_TRUE(_log.contains("Fail to write 100 bytes @ 0x20005000!")) << _log.text();
    freshChip();
    _chip->setTransportFailing(true);
    EXPECT_EQ(loadImage(5, dmem), DRIVER_ERROR_TRANSPORT) << "the wake fails";
    EXPECT_EQ(chip()->zspFlags, 0);
}
