// Register and memory access with the SPI bank rule, and the FIFO
// configuration, of the KX5130 on its chip fake.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"
#include "Hub/kx51xx_protocol.h"
#include "HubFake/Packets.h"

#include "DeviceIOTest/Bytes.h"

using DeviceIOTest::bytes;
using HubFake::FakeKx5170;
using Kx5130Test::Kx5130Fixture;

namespace
{

class Kx5130AccessTest : public Kx5130Fixture
{
};

class Kx5130I2cTest : public Kx5130Fixture
{
protected:
    Kx5130I2cTest() : Kx5130Fixture(FakeKx5170::Bus::I2c) {}
};

struct RegisterCase
{
    std::uint8_t bank;
    std::uint8_t reg;
    std::vector<std::string> bankWrites; // to register 127 by this access
    std::uint8_t sent;
};

} // namespace

TEST_F(Kx5130AccessTest, TheHighRegistersGoThroughBankBit1OnSpi)
{
    const RegisterCase cases[] = {
        {0, 0x85, {bytes({2})}, 5},
        {1, 0x85, {bytes({3})}, 5},
        {1, 0x86, {}, 6},           // the same bank again: 127 is not written
        {3, 0x05, {bytes({1})}, 5}, // only bit 0 of the bank asked for counts
    };
    _chip->setReg(1, 0x86, 0x5A);
    for (const RegisterCase& c : cases)
    {
        _adapter.clearTransfers();
        std::uint8_t value = 0;
        ASSERT_EQ(kx51xx_serif_read(chip(), c.bank, c.reg, &value, 1), DRIVER_SUCCESS);
        EXPECT_EQ(writesTo(127), c.bankWrites) << int(c.bank) << "/" << int(c.reg);
        EXPECT_EQ(_adapter.transfers().back().reg, c.sent) << int(c.bank) << "/" << int(c.reg);
        if (c.reg == 0x86)
        {
            EXPECT_EQ(value, 0x5A) << "bank 1, register 0x86 of the fake";
        }
    }
}

TEST_F(Kx5130I2cTest, RegistersAndBanksGoUnchangedOnI2c)
{
    const RegisterCase cases[] = {
        {0, 0x85, {bytes({0})}, 0x85},
        {0, 0x86, {}, 0x86},
        {1, 0x05, {bytes({1})}, 0x05},
    };
    for (const RegisterCase& c : cases)
    {
        _adapter.clearTransfers();
        std::uint8_t value = 0;
        ASSERT_EQ(kx51xx_serif_read(chip(), c.bank, c.reg, &value, 1), DRIVER_SUCCESS);
        EXPECT_EQ(writesTo(127), c.bankWrites) << int(c.bank) << "/" << int(c.reg);
        EXPECT_EQ(_adapter.transfers().back().reg, c.sent);
    }
}

TEST_F(Kx5130AccessTest, PowerWritesTwiceAndMemoryInChunks)
{
    const std::uint8_t power = 0x01;
    ASSERT_EQ(kx51xx_serif_write(chip(), 0, 6, &power, 1), DRIVER_SUCCESS);
    EXPECT_EQ(writesTo(6), (std::vector<std::string>{bytes({1}), bytes({1})}));

    for (int i = 0; i < 300; ++i)
        _chip->setMemory(0x20000100u + i, static_cast<std::uint8_t>(i * 7));
    _adapter.setLimits(64, 64);
    reinit();
    _adapter.clearTransfers();
    std::vector<std::uint8_t> data(300);
    ASSERT_EQ(kx51xx_read_mem(chip(), 0x20000100, data.data(), 300), DRIVER_SUCCESS);
    EXPECT_EQ(writesTo(112), std::vector<std::string>{bytes({0x20, 0x00, 0x01, 0x00})})
        << "the address, big-endian";
    EXPECT_EQ(readSizesOf(116), (std::vector<std::size_t>{64, 64, 64, 64, 44}));
    EXPECT_EQ(data[299], static_cast<std::uint8_t>(299 * 7));
}

TEST_F(Kx5130AccessTest, FifoConfigurationFromItsThreeCodes)
{
    struct Case
    {
        std::uint8_t packetCode;
        std::uint8_t sizeCode;
        std::uint8_t watermarkCode;
        std::int32_t status;
        std::uint16_t packetSize;
        std::uint32_t size;
        std::uint32_t watermark;
    };
    const Case cases[] = {
        {13, 0x7F, 3, DRIVER_SUCCESS, 14, 8 * 32 * 14 - 1, 4 * 14 - 1},
        {0, 0, 0, DRIVER_SUCCESS, 1, 0, 0},
        // Sizes beyond 16 bits are kept whole.
        {254, 0xA8, 0xFF, DRIVER_SUCCESS, 255, 32 * 9 * 255 - 1, 128 * 32 * 255 - 1},
        {255, 0x7F, 3, DRIVER_ERROR_UNSPECIFIED, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        _chip->setReg(0, 231 - 1, c.packetCode);
        _chip->setReg(0, 215 - 1, c.sizeCode);
        _chip->setReg(0, 223 - 1, c.watermarkCode);
        _log.clear();
        ASSERT_EQ(kx51xx_fifo_config(chip(), 1), c.status) << int(c.packetCode);
        if (c.status != DRIVER_SUCCESS)
        {
            EXPECT_EQ(_log.lines(),
                      std::vector<std::string>{
                          "fifo 1 pkt_size value=255 (maximum supported value is 254).\n\tThis "
                          "was unexpected and something is probaly wrong."});
            continue;
        }
        const kx51xx_fifo& fifo = chip()->fifos[1];
        EXPECT_EQ(fifo.packetSize, c.packetSize);
        EXPECT_EQ(fifo.size, c.size) << int(c.sizeCode);
        EXPECT_EQ(fifo.watermark, c.watermark) << int(c.watermarkCode);
    }
    EXPECT_EQ(kx51xx_fifo_config(chip(), 4), DRIVER_ERROR_BAD_ARGUMENT);
}

TEST_F(Kx5130AccessTest, TheWatermarkIsParkedWhileDraining)
{
    boot();
    const std::string frame = HubFake::dataFrame(1, 0, 0, 5, bytes({0, 8, 0, 0, 0, 0}), 1);
    struct Case
    {
        int frames;
        std::vector<std::string> watermarkWrites; // register 222, sent as 94 on SPI
    };
    const Case cases[] = {
        {3, {}},                          // 42 bytes, below the watermark of 55
        {4, {bytes({0xFF}), bytes({3})}}, // 56 bytes: parked at 255, then restored
    };
    for (const Case& c : cases)
    {
        _adapter.clearTransfers();
        _events.clear();
        for (int i = 0; i < c.frames; ++i)
            _chip->pushFifo(1, frame);
        ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS) << _log.text();
        EXPECT_EQ(writesTo(94), c.watermarkWrites) << c.frames;
        EXPECT_EQ(_events.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(_chip->reg(0, 222), 3);
    }
}
