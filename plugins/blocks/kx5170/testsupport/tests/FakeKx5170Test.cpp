// The chip model checked against the register and memory rules it plays,
// through the bridge board as the driver reaches it.
#include "HubFake/FakeKx5170.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

using HubFake::FakeKx5170;

namespace
{

// Single-byte access on the SPI bus at the simulated time, with each transfer expected to succeed.
// Tests of failing or longer transfers call the chip directly.
class FakeKx5170Test : public ::testing::Test
{
protected:
    std::uint8_t read(std::uint8_t reg)
    {
        std::uint8_t value = 0;
        EXPECT_TRUE(_chip.readRegisters(reg, &value, 1, _time.now()));
        return value;
    }
    void write(std::uint8_t reg, std::initializer_list<std::uint8_t> bytes)
    {
        const std::vector<std::uint8_t> data(bytes);
        EXPECT_TRUE(_chip.writeRegisters(reg, data.data(), data.size(), _time.now()));
    }

    // Must stay declared before the chip, whose initializer reads the time from it.
    DeviceIOTest::SimulatedTime _time;
    FakeKx5170 _chip{FakeKx5170::Bus::Spi, _time.now()};
};

} // namespace

TEST_F(FakeKx5170Test, BankBytesSelectTheBankAndTheUpperHalfOnSpi)
{
    // 212 is 84 + 128 and 200 is 72 + 128. The values all differ, so landing in the wrong bank or
    // half shows up.
    _chip.setReg(0, 212, 0x21);
    _chip.setReg(1, 200, 0x33);
    _chip.setReg(0, 84, 0x99);
    write(127, {2});
    EXPECT_EQ(read(84), 0x21) << "bank byte 2, register 84: register 212";
    write(127, {3});
    EXPECT_EQ(read(72), 0x33) << "bank byte 3, register 72: bank 1 register 200";
    write(127, {0});
    EXPECT_EQ(read(84), 0x99);
    EXPECT_EQ(read(0), 0x91) << "the identity, scriptable";
    _chip.setWhoAmI(0x55);
    EXPECT_EQ(read(0), 0x55);

    // Bank byte 0 would reach only the lower half on SPI. Here it is enough for register 212.
    FakeKx5170 i2c(FakeKx5170::Bus::I2c);
    i2c.setReg(0, 212, 0x21);
    std::uint8_t value = 0;
    const std::uint8_t bank = 0;
    i2c.writeRegisters(127, &bank, 1, _time.now());
    i2c.readRegisters(212, &value, 1, _time.now());
    EXPECT_EQ(value, 0x21) << "on I2C the register goes as it is";
}

TEST_F(FakeKx5170Test, SoftResetClearsItsBitAfterTheScriptedReads)
{
    _chip.setResetReads(3);
    // No read comes between the two writes, so the reset is still running at the second one.
    write(6, {0x80});
    write(6, {0x80});
    EXPECT_EQ(_chip.softResets(), 1) << "the second write of the pair restarts nothing";
    EXPECT_EQ(read(6) & 0x80, 0x80);
    EXPECT_EQ(read(6) & 0x80, 0x80);
    EXPECT_EQ(read(6) & 0x80, 0);
    EXPECT_EQ(read(6) & 0x80, 0);
}

TEST_F(FakeKx5170Test, MemoryThroughTheAddressAndDataRegisters)
{
    write(112, {0x20, 0x00, 0x00, 0x00});
    std::vector<std::uint8_t> data(32);
    // Up to 31 * 7 + 1 = 218 nothing wraps, so all 32 bytes differ and a shifted or repeated byte
    // is noticed.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(_chip.writeRegisters(116, data.data(), data.size(), _time.now()));
    // The write has moved the address on to 0x20000020, so it has to be set back before reading.
    write(112, {0x20, 0x00, 0x00, 0x00});
    std::vector<std::uint8_t> back(32);
    ASSERT_TRUE(_chip.readRegisters(116, back.data(), back.size(), _time.now()));
    EXPECT_EQ(back, data);
    // Offset 0x1F is the last of the 32 bytes, which shows that each byte moved the address by
    // one.
    EXPECT_EQ(_chip.memory(0x2000001F, _time.now()), data[31]);

    _chip.setReg(0, 252, 0);
    write(112, {0, 0, 0, 0});
    const std::uint8_t direct = 0x12;
    // Sent without the helper. The byte is dropped, yet the address goes on to 1.
    _chip.writeRegisters(116, &direct, 1, _time.now());
    EXPECT_EQ(_chip.flash()[0], 0xFF) << "FLASH is not written through the data register";
    EXPECT_EQ(read(116), 0) << "FLASH reads only while it is mapped";
    _chip.setReg(0, 252, 0x10);
    // Both the dropped write and the unmapped read moved the address, so it is set to 0 again
    // before the mapped read.
    write(112, {0, 0, 0, 0});
    EXPECT_EQ(read(116), 0xFF);
}

TEST_F(FakeKx5170Test, TheCounterIsStoredInvertedAndAdvances32768PerSecond)
{
    // Sets the address on each call, since reading four bytes leaves it behind the counter. The
    // bytes are joined low byte first and inverted back.
    const auto counter = [this]
    {
        write(112, {0x50, 0x02, 0x00, 0x04});
        std::uint8_t bytes[4];
        _chip.readRegisters(116, bytes, 4, _time.now());
        return ~(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                 std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    };
    EXPECT_EQ(counter(), 0u);
    // The step is in milliseconds: 1000 give 32768 ticks, and 500 more add 16384 to make 49152.
    _time.advance(1000);
    EXPECT_EQ(counter(), 32768u);
    _time.advance(500);
    EXPECT_EQ(counter(), 49152u);
}

// Both directions must report the failure through their result, including the identity read that
// otherwise succeeds.
TEST_F(FakeKx5170Test, AFailingTransportAnswersNothing)
{
    _chip.setTransportFailing(true);
    std::uint8_t value = 0;
    EXPECT_FALSE(_chip.readRegisters(0, &value, 1, _time.now()));
    EXPECT_FALSE(_chip.writeRegisters(6, &value, 1, _time.now()));
}
