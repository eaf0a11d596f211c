// The chip model checked against the register and memory rules it plays,
// through the bridge board as the driver reaches it.
#include "HubFake/FakeKx5170.h"
#include "HubFake/Packets.h"

#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

using HubFake::FakeKx5170;

namespace
{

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
    void write(std::uint8_t reg, const std::string& bytes)
    {
        EXPECT_TRUE(_chip.writeRegisters(reg, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                         bytes.size(), _time.now()));
    }
    std::string read(std::uint8_t reg, std::size_t length)
    {
        std::string bytes(length, '\0');
        EXPECT_TRUE(_chip.readRegisters(reg, reinterpret_cast<std::uint8_t*>(&bytes[0]), length,
                                        _time.now()));
        return bytes;
    }
    // The M0 runs its firmware.
    void start() { write(2, {0x09}); }
    // Commands into FIFO 0, then the doorbell of bank 1.
    void command(const std::string& frame)
    {
        write(127, {0});
        write(117, {0});
        write(120, frame);
        write(127, {1});
        write(38, {0x80});
        write(127, {0});
    }
    // What FIFO 1 holds, as the host reads it.
    std::string drain()
    {
        write(117, {1});
        const std::string count = read(118, 2);
        const std::size_t packets =
            static_cast<std::uint8_t>(count[0]) * 256u + static_cast<std::uint8_t>(count[1]);
        return read(120, packets * HubFake::kPacketSize);
    }

    DeviceIOTest::SimulatedTime _time;
    FakeKx5170 _chip{FakeKx5170::Bus::Spi, _time.now()};
};

} // namespace

TEST_F(FakeKx5170Test, BankBytesSelectTheBankAndTheUpperHalfOnSpi)
{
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
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + 1);
    ASSERT_TRUE(_chip.writeRegisters(116, data.data(), data.size(), _time.now()));
    write(112, {0x20, 0x00, 0x00, 0x00});
    std::vector<std::uint8_t> back(32);
    ASSERT_TRUE(_chip.readRegisters(116, back.data(), back.size(), _time.now()));
    EXPECT_EQ(back, data);
    EXPECT_EQ(_chip.memory(0x2000001F, _time.now()), data[31]);

    _chip.setReg(0, 252, 0);
    write(112, {0, 0, 0, 0});
    const std::uint8_t direct = 0x12;
    _chip.writeRegisters(116, &direct, 1, _time.now());
    EXPECT_EQ(_chip.flash()[0], 0xFF) << "FLASH is not written through the data register";
    EXPECT_EQ(read(116), 0) << "FLASH reads only while it is mapped";
    _chip.setReg(0, 252, 0x10);
    write(112, {0, 0, 0, 0});
    EXPECT_EQ(read(116), 0xFF);
}

TEST_F(FakeKx5170Test, TheCounterIsStoredInvertedAndAdvances32768PerSecond)
{
    const auto counter = [this]
    {
        write(112, {0x50, 0x02, 0x00, 0x04});
        std::uint8_t bytes[4];
        _chip.readRegisters(116, bytes, 4, _time.now());
        return ~(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 |
                 std::uint32_t(bytes[2]) << 16 | std::uint32_t(bytes[3]) << 24);
    };
    EXPECT_EQ(counter(), 0u);
    _time.advance(1000);
    EXPECT_EQ(counter(), 32768u);
    _time.advance(500);
    EXPECT_EQ(counter(), 49152u);
}

TEST_F(FakeKx5170Test, AFailingTransportAnswersNothing)
{
    _chip.setTransportFailing(true);
    std::uint8_t value = 0;
    EXPECT_FALSE(_chip.readRegisters(0, &value, 1, _time.now()));
    EXPECT_FALSE(_chip.writeRegisters(6, &value, 1, _time.now()));
}

TEST_F(FakeKx5170Test, TheFirmwareAnswersCommandsFromFifo0IntoFifo1)
{
    using DeviceIOTest::bytes;
    start();
    EXPECT_EQ(read(25, 1)[0] & 0x02, 0) << "FIFO 1 empty";
    command(bytes({0xEF, 0x40, 0x00, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xBE}));
    EXPECT_EQ(read(25, 1)[0] & 0x02, 0x02) << "FIFO 1 holds the answer";
    const std::string answer = drain();
    ASSERT_EQ(answer.size(), 14u);
    EXPECT_EQ(answer.substr(0, 4), bytes({0xEF, 0x40, 0x00, 0x0E}));
    EXPECT_NE(answer[7], 0) << "the system answers the ping";
    EXPECT_EQ(static_cast<std::uint8_t>(answer[13]), 0xBE);
    EXPECT_EQ(read(25, 1)[0] & 0x02, 0);
    EXPECT_EQ(_chip.reg(1, 38) & 0x80, 0) << "the doorbell clears itself";

    // Command 17 takes 7 packets: one packet alone is no command.
    const std::string setting = std::string{1, 0, 0, 2, 0x55, 0x66};
    command(HubFake::commandFrame(5, 17, setting, 1));
    EXPECT_EQ(_chip.firmware().commands().size(), 1u) << "the ping only: the frame waits";
    command(HubFake::commandFrame(5, 17, setting, 7));
    EXPECT_EQ(_chip.firmware().rejectedFrames(), 1) << "the lone packet is dropped";
    ASSERT_EQ(_chip.firmware().commands().size(), 2u);
    EXPECT_EQ(_chip.firmware().commands()[1].command, 17);
    command(HubFake::commandFrame(5, 18, std::string{1, 0, 0, 60}, 7));
    const std::string stored = drain();
    ASSERT_EQ(stored.size(), 7 * 14u);
    EXPECT_EQ(stored.substr(7, 6), (std::string{1, 0, 0, 2, 0x55, 0x66}))
        << "setting, address, length, data";

    const std::string ping = HubFake::commandFrame(0, 14, "", 1);
    write(2, {0});
    command(ping);
    EXPECT_EQ(drain(), "") << "a stopped M0 runs no firmware";
}

TEST_F(FakeKx5170Test, AnEnabledSensorStreamsOneFramePerPeriod)
{
    start();
    _chip.firmware().setSample(1, DeviceIOTest::bytes({0x00, 0x08, 0, 0, 0x00, 0xF8}));
    command(HubFake::commandFrame(1, 5, HubFake::u32le(20), 1)); // 20 ms to firmware 3.x
    command(HubFake::commandFrame(1, 1, "", 1));
    EXPECT_EQ(drain(), "");
    _time.advance(19);
    EXPECT_EQ(drain(), "");
    _time.advance(1);
    const std::string first = drain();
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(first.substr(0, 2), DeviceIOTest::bytes({0xEF, 0x01}));
    EXPECT_EQ(first.substr(7, 6), DeviceIOTest::bytes({0x00, 0x08, 0, 0, 0x00, 0xF8}));
    const std::uint32_t stamp =
        static_cast<std::uint8_t>(first[3]) | static_cast<std::uint8_t>(first[4]) << 8;
    EXPECT_EQ(stamp, 20000u) << "ticks of 1000 ns";
    _time.advance(100);
    EXPECT_EQ(drain().size(), 5 * 14u);
    command(HubFake::commandFrame(1, 0, "", 1));
    _time.advance(100);
    EXPECT_EQ(drain(), "") << "disabled";
}

TEST_F(FakeKx5170Test, FlashEraseDmaAndIdleFollowTheirScript)
{
    _chip.setEraseMilliseconds(30);
    _chip.flash()[5] = 0x12;
    write(124, {0x80});
    EXPECT_EQ(read(124, 1)[0] & 0x80, 0x80);
    _time.advance(30);
    EXPECT_EQ(read(124, 1)[0] & 0x80, 0);
    EXPECT_EQ(_chip.flash()[5], 0xFF);

    write(112, {0x20, 0, 0, 0});
    write(116, std::string("\x01\x02\x03", 3));
    // Channel 1: source, destination, size, then the control bytes in order.
    write(112, {0x40, 0x00, 0x20, 0x20});
    write(116, HubFake::u32le(0x20000000) + HubFake::u32le(0));
    write(112, {0x40, 0x00, 0x20, 0x2C});
    write(116, HubFake::u32le(3));
    write(112, {0x40, 0x00, 0x20, 0x28});
    write(116, std::string("\x02\x80", 2));
    write(112, {0x40, 0x00, 0x20, 0x2B});
    write(116, std::string("\x27", 1));
    write(112, {0x40, 0x00, 0x20, 0x2A});
    write(116, std::string("\x06", 1));
    EXPECT_EQ(_chip.flash()[2], 0x03);
    write(112, {0x40, 0x00, 0x21, 0x00});
    EXPECT_EQ(read(116, 1)[0], 0x02) << "completion bit of channel 1";
    EXPECT_EQ(read(125, 1)[0] & 1, 1);
    _chip.setFlashIdle(false);
    EXPECT_EQ(read(125, 1)[0] & 1, 0);
}

TEST_F(FakeKx5170Test, TheWatchdogAnswersAfterTheScriptedStatusReads)
{
    _chip.setWatchdogReads(2);
    write(127, {1});
    write(38, {0x40});
    write(127, {0});
    EXPECT_EQ(read(32, 1)[0] & 0x40, 0);
    EXPECT_EQ(read(32, 1)[0] & 0x40, 0);
    EXPECT_EQ(read(32, 1)[0] & 0x40, 0x40);
    _chip.setWatchdogReads(-1);
    write(127, {1});
    write(38, {0x40});
    write(127, {0});
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(read(32, 1)[0] & 0x40, 0);
}

TEST_F(FakeKx5170Test, TheMailboxReachesTheMotionSensor)
{
    _chip.motionSensor().setShiftCodes({1, 2, 3}, {4, 5, 6});
    _chip.motionSensor().setRegularSamples({{1, -2, 3, -4, 5, -6}});
    const auto mailbox = [this](const std::string& request)
    {
        std::string block = request;
        block.resize(32, '\0');
        write(112, {0x20, 0x00, 0xE8, 0x00});
        write(116, block);
        write(185, {0x20, 0xE8, 0x00});
        write(160, {0x80});
        write(4, {1});
        write(160, {0});
    };
    mailbox(std::string{0x30, 0x22, 13, char(0x80), char(0xB7)});
    EXPECT_EQ(read(42, 3), (std::string{1, 2, 3}));
    mailbox(std::string{0x30, 0x10, 35, 0x78, char(0xB7)});
    mailbox(std::string{0x30, 0x10, 35, 0x00, char(0xB7)});
    mailbox(std::string{0x30, 0x21, 114, char(0x80), char(0xB7)});
    EXPECT_EQ(read(42, 2), (std::string{0, 120})) << "ten samples of 12 bytes";
    mailbox(std::string{0x30, 0x2B, 116, char(0x80), char(0xB7)});
    EXPECT_EQ(read(42, 12),
              DeviceIOTest::bytes({0, 1, 0xFF, 0xFE, 0, 3, 0xFF, 0xFC, 0, 5, 0xFF, 0xFA}));
}

TEST_F(FakeKx5170Test, FaultHooksBendTheAnswers)
{
    using DeviceIOTest::bytes;
    start();
    const std::string ping = HubFake::commandFrame(0, 14, "", 1);
    _chip.firmware().redirectNextAnswer(3, 13);
    command(ping);
    EXPECT_EQ(drain().substr(1, 3), bytes({0x43, 0x00, 0x0D})) << "another sensor and command";

    _chip.firmware().setSilent(14, true);
    command(ping);
    EXPECT_EQ(drain(), "");
    _chip.firmware().setSilent(14, false);

    _chip.corruptNextFooter();
    command(ping);
    EXPECT_EQ(static_cast<std::uint8_t>(drain()[13]), 0x00);

    // Two answers waiting, the count shows one: the second waits for the next drain.
    _chip.setCountCap(1, 1);
    command(ping + ping);
    EXPECT_EQ(drain().size(), 14u);
    _chip.setCountCap(1, -1);
    EXPECT_EQ(drain().size(), 14u);

    _chip.setCommandFifoFull(true);
    write(117, {0});
    EXPECT_EQ(read(118, 2), (std::string{0, 16})) << "FIFO 0 shows all its 16 packets taken";
    command(ping);
    EXPECT_EQ(drain(), "") << "and the firmware takes nothing";
}

TEST(HubPacketsTest, FramesAreEncodedAsTheChipSendsThem)
{
    using DeviceIOTest::bytes;
    std::string quaternion;
    for (const auto& row : BlockTest::readCsvRows(HUB_PAYLOAD_TABLE))
    {
        if (row.at(0) == "11")
            quaternion = DeviceIOTest::fromHex(row.at(2));
    }
    ASSERT_EQ(quaternion.size(), 14u) << "the table's quaternion payload";
    EXPECT_EQ(HubFake::dataFrame(11, 0, 2, 1000, quaternion, HubFake::dataPackets(11)),
              bytes({0xEF, 0x0B, 0x10, 0xE8, 0x03, 0x00, 0x00, 0x00, 0x00, 0x20,
                     0x00, 0x00, 0xF0, 0xBE, 0xEF, 0x0B, 0x01, 0x00, 0x00, 0x00,
                     0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0xBE}));
    EXPECT_EQ(HubFake::commandFrame(0, 14, "", 1).substr(0, 4), bytes({0xEF, 0x40, 0x00, 0x0E}));
    struct Count
    {
        int chipId;
        int packets;
    };
    for (const Count& c : {Count{1, 1}, Count{11, 2}, Count{26, 7}, Count{31, 1}, Count{33, 1},
                           Count{36, 2}, Count{38, 7}, Count{0x80 | 36, 2}, Count{70, 7}})
        EXPECT_EQ(HubFake::dataPackets(c.chipId), c.packets) << c.chipId;
    for (const Count& c : {Count{1, 1}, Count{32, 1}, Count{33, 7}, Count{38, 4}, Count{41, 5},
                           Count{0x80 | 48, 4}, Count{49, 7}})
        EXPECT_EQ(HubFake::dataPackets(c.chipId, HubFake::ChipVariant::Kx5130), c.packets)
            << "KX5130 " << c.chipId;
    EXPECT_EQ(HubFake::commandPackets(17), 7);
    EXPECT_EQ(HubFake::answerPackets(17), 0);
    EXPECT_EQ(HubFake::commandPackets(21), 0);
}
