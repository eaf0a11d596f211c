// The driver's command operations as the chip receives them in FIFO 0, and
// their answers, errors and time budgets.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"
#include "Hub/kx51xx_protocol.h"
#include "HubFake/Packets.h"

#include "DeviceIOTest/Bytes.h"

using DeviceIOTest::bytes;
using HubDriverTest::DriverFixture;

namespace
{

// Runs on a booted chip with an empty transfer record, so what fifoBytes returns are the commands
// of the test and not those of the boot.
class DriverCommandsTest : public DriverFixture
{
protected:
    void SetUp() override
    {
        boot();
        _adapter.clearTransfers();
    }
    const device_ops& ops() const { return *_device.device.ops; }
    // FIFO 0's bytes as written since the last clear.
    std::string fifoBytes() const
    {
        // A command may reach register 120 in several writes; joined in order they give the byte
        // stream whatever the split.
        std::string all;
        for (const std::string& w : writesTo(120))
            all += w;
        return all;
    }
};

} // namespace

// Bias values are sent in units of 1/65536: 1.0 is 65536, -0.5 is -32768 and 0.25 is 16384.
TEST_F(DriverCommandsTest, BiasAndMatrixGoAsRoundedFixedPoint)
{
    const float bias[3] = {1.0f, -0.5f, 0.25f};
    ASSERT_EQ(ops().set_sensor_bias(&_device, 1, bias), DRIVER_SUCCESS);
    const std::string sent = fifoBytes();
    // Two packets of 14 bytes, each with its own header and footer.
    ASSERT_EQ(sent.size(), 28u);
    EXPECT_EQ(sent.substr(0, 14),
              bytes({0xEF, 0x41, 0x00, 0x08, 0, 0, 0, 0, 0, 0x01, 0, 0, 0x80, 0xBE}));
    // The second value is cut by the packet border: -32768 is 00 80 FF FF, of which 00 80 ends the
    // first packet and FF FF opens the payload of this one.
    EXPECT_EQ(sent.substr(14, 9), bytes({0xEF, 0x41, 0x01, 0xFF, 0xFF, 0x00, 0x40, 0x00, 0x00}));
    EXPECT_EQ(_chip->firmware().bias(1), (std::array<std::int32_t, 3>{65536, -32768, 16384}));

    float back[3] = {};
    ASSERT_EQ(ops().get_sensor_bias(&_device, 1, back), DRIVER_SUCCESS);
    // The way back divides by the same unit: -32768 / 65536 = -0.5.
    EXPECT_FLOAT_EQ(back[1], -0.5f);

    // Half a unit rounds away from zero on both sides.
    const float halves[3] = {1.5f / 65536, -1.5f / 65536, -0.4f / 65536};
    ops().set_sensor_bias(&_device, 1, halves);
    EXPECT_EQ(_chip->firmware().bias(1), (std::array<std::int32_t, 3>{2, -2, 0}));
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    EXPECT_EQ(ops().set_sensor_mounting_matrix(&_device, 1, identity), DRIVER_SUCCESS);
    // Offset 32 is the ninth value, after eight of four bytes. The matrix has a finer unit than
    // the bias: -1 is -2^30, which is 0xC0000000 with its low byte first.
    EXPECT_EQ(_chip->firmware().commands().back().payload.substr(32, 4),
              bytes({0x00, 0x00, 0x00, 0xC0}));
}

TEST_F(DriverCommandsTest, PeriodsFollowTheFirmwareVersion)
{
    // With the firmware version read at boot the period goes in whole milliseconds: 33333 becomes
    // 33 and the rest is lost.
    ASSERT_EQ(ops().set_sensor_period_us(&_device, 1, 33333), DRIVER_SUCCESS);
    EXPECT_EQ(_chip->firmware().commands().back().payload.substr(0, 4), bytes({33, 0, 0, 0}));
    _chip->firmware().setVersion(5, 0, 0, "");
    // The driver chooses the unit from the version stored in the device, so changing the fake
    // alone would have no effect until this read refreshes it.
    ASSERT_EQ(ops().get_fw_info(&_device, &_device.fwInfo), DRIVER_SUCCESS);
    ASSERT_EQ(ops().set_sensor_period_us(&_device, 1, 33333), DRIVER_SUCCESS);
    // Version 5 gets microseconds: 33333 is 0x8235, low byte first.
    EXPECT_EQ(_chip->firmware().commands().back().payload.substr(0, 4),
              bytes({0x35, 0x82, 0x00, 0x00}));
    EXPECT_EQ(_chip->firmware().periodMicroseconds(1), 33333u);
}

TEST_F(DriverCommandsTest, SettingsAndRegisterBlocks)
{
    const std::uint8_t value[2] = {0x12, 0x34};
    // Goes out as command 17, with the value's length in the fourth payload byte and the value
    // behind it.
    ASSERT_EQ(ops().set_sensor_config(&_device, 1, 129, value, 2), DRIVER_SUCCESS);
    auto last = _chip->firmware().commands().back();
    EXPECT_EQ(last.command, 17);
    EXPECT_EQ(last.payload.substr(0, 6), bytes({1, 0, 0, 2, 0x12, 0x34}));
    // This setting has a command of its own, 15, and takes no value, so a null pointer with length
    // 0 is accepted.
    ASSERT_EQ(ops().set_sensor_config(&_device, 1, 6, nullptr, 0), DRIVER_SUCCESS);
    last = _chip->firmware().commands().back();
    EXPECT_EQ(last.command, 15);
    // Command 17 fills seven packets even for a two-byte value, so the total is 98 + 14 = 112
    // bytes.
    EXPECT_EQ(fifoBytes().size(), 7 * 14u + 14u) << "command 15 is one packet";

    std::uint8_t buffer[8] = {};
    // A positive result is a length here and not a status; callers must test for negative values
    // to find errors.
    EXPECT_EQ(ops().get_sensor_config(&_device, 1, 129, buffer, 8), 2) << "the answered length";
    EXPECT_EQ(buffer[1], 0x34);
    _adapter.clearTransfers();
    // The buffer of one byte is refused before the request is sent, so no answer is left behind to
    // confuse a later command.
    EXPECT_EQ(ops().get_sensor_config(&_device, 1, 129, buffer, 1), DRIVER_ERROR_SIZE);
    EXPECT_EQ(fifoBytes(), "") << "nothing sent";

    std::uint8_t block[61] = {};
    // Blocks of 61 bytes are turned down in both directions.
    EXPECT_EQ(ops().write_register_block(&_device, 1, 0x10, block, 61), DRIVER_ERROR_SIZE);
    EXPECT_EQ(ops().read_register_block(&_device, 1, 0x10, block, 61), DRIVER_ERROR_SIZE);
    ASSERT_EQ(ops().write_register_block(&_device, 1, 0x0110, value, 2), DRIVER_SUCCESS);
    // Asks for four bytes where two were written: a short answer still counts as success.
    EXPECT_EQ(ops().read_register_block(&_device, 1, 0x0110, block, 4), DRIVER_SUCCESS);
    EXPECT_EQ(block[0], 0x12);
    EXPECT_EQ(block[2], 0) << "beyond the answer";
    ASSERT_EQ(ops().write_register_block(&_device, 100, 0, value, 2), DRIVER_SUCCESS);
    // The recorded id has bit 0x40 removed, so 255 shows up as 191.
    EXPECT_EQ(_chip->firmware().commands().back().chipId, 0xFF & ~0x40)
        << "an unknown sensor's block goes to chip id 255";
    // A flush has no such fallback: without a chip id for the sensor it is an argument error.
    EXPECT_EQ(ops().flush_sensor(&_device, 100), DRIVER_ERROR_BAD_ARGUMENT);
}

TEST_F(DriverCommandsTest, AnswersThatDoNotComeOrDoNotFit)
{
    // The answer carries the right command but the id of sensor 3, so the mismatch is in the
    // sensor alone.
    _chip->firmware().redirectNextAnswer(3, 14);
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_ERROR_UNEXPECTED);
    // The whole log is compared, order included. Both comparison lines are written even though
    // only the sensor differs.
    EXPECT_EQ(_log.lines(),
              (std::vector<std::string>{"Receive response (id=3, command=14, payload=6)",
                                        "Unexpected response for command", "sensor 3 != 1",
                                        "command 14 != 14"}));

    _chip->firmware().setSilent(14, true);
    // slept adds up over the whole test, so the budget is measured as a difference.
    long long before = slept();
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_ERROR_TIMEOUT);
    EXPECT_EQ(slept() - before, 1000);
    _chip->firmware().setSilent(14, false);

    // A ping that is answered can still fail: 0 means an error, and 7 below shows that another
    // value passes.
    _chip->firmware().setPing(1, 0);
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_ERROR_UNSPECIFIED);
    _chip->firmware().setPing(1, 7);
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_SUCCESS);

    // Here the command cannot even be sent, and waiting for room has the same budget of 1000 as
    // waiting for an answer.
    _chip->setCommandFifoFull(true);
    before = slept();
    _log.clear();
    EXPECT_EQ(ops().flush_sensor(&_device, 1), DRIVER_ERROR_TIMEOUT);
    EXPECT_EQ(slept() - before, 1000);
    EXPECT_TRUE(_log.contains("Error -4 while sending command '4' (payload: 0 bytes)"));
}

TEST_F(DriverCommandsTest, TheXtimuHoldsOneLowPowerInhibit)
{
    EXPECT_EQ(ops().enable_sensor(&_device, 38, 1), DRIVER_SUCCESS);
    // Enabling twice must not inhibit twice. Otherwise the single disable below would leave the
    // depth at 1 and low power off for good.
    EXPECT_EQ(ops().enable_sensor(&_device, 38, 1), DRIVER_SUCCESS);
    EXPECT_EQ(chip()->inhibitDepth, 1);
    // Sensor type 38 is chip id 32, and the firmware is addressed by chip id.
    EXPECT_TRUE(_chip->firmware().isEnabled(32));
    EXPECT_EQ(ops().enable_sensor(&_device, 38, 0), DRIVER_SUCCESS);
    EXPECT_EQ(chip()->inhibitDepth, 0);
    EXPECT_FALSE(_chip->firmware().isEnabled(32));
    ops().enable_sensor(&_device, 61, 1);
    // Sensor type 61 also sets a mark in the device when it is enabled.
    EXPECT_EQ(_device.highRateGyro, 1);
    EXPECT_EQ(ops().enable_sensor(&_device, 27, 1), DRIVER_ERROR_BAD_ARGUMENT) << "no chip id";
}

TEST_F(DriverCommandsTest, AnEnabledSensorsEventsArriveThroughPoll)
{
    // Boot has already stored a clock rate, so the device and the fake are both set to 1000 ns a
    // tick and their times agree.
    _device.clock = 1000;
    _chip->firmware().setNanosecondsPerTick(1000);
    // Low byte first, 0x0800 is 2048 and reads as 1.0; 0xF800 is -2048 and reads as -1.0.
    _chip->firmware().setSample(1, bytes({0x00, 0x08, 0, 0, 0x00, 0xF8}));
    ASSERT_EQ(ops().set_sensor_period_us(&_device, 1, 20000), DRIVER_SUCCESS);
    ASSERT_EQ(ops().enable_sensor(&_device, 1, 1), DRIVER_SUCCESS);
    // 100 ms at one sample every 20 ms gives five events.
    _time.advance(100);
    ASSERT_EQ(ops().poll(&_device), DRIVER_SUCCESS);
    ASSERT_EQ(_events.size(), 5u);
    EXPECT_EQ(_events[1].timestamp - _events[0].timestamp, 20000u) << "microseconds";
    // 70 bytes reach the watermark of 55: it is parked at 255 during the drain.
    EXPECT_EQ(writesTo(222 - 128), (std::vector<std::string>{"\xFF", "\x03"}));
    // Byte offset 8 is the third float of the payload.
    EXPECT_FLOAT_EQ(HubDriverTest::payloadAt<float>(_events[0], 8), -1.0f);
    _events.clear();
    // The first poll took everything, and no time has passed since, so there is nothing to
    // deliver.
    ASSERT_EQ(ops().poll(&_device), DRIVER_SUCCESS);
    EXPECT_TRUE(_events.empty());
}

TEST_F(DriverCommandsTest, ALateAnswerIsDroppedAndLaterCommandsStayInStep)
{
    // The clock rate request gives up; its answer arrives first during the
    // next command, one packet per drain.
    _chip->firmware().setSilent(13, true);
    ASSERT_EQ(kx51xx_command_with_answer(chip(), 0, 13, nullptr, 0), DRIVER_ERROR_TIMEOUT);
    _chip->firmware().setSilent(13, false);
    // Puts the overdue answer into FIFO 1 by hand, ahead of the ping's own.
    _chip->pushFifo(1, HubFake::commandFrame(0, 13, HubFake::u32le(7), HubFake::answerPackets(13)));
    // Shows the driver one packet at a time. It has to drop the old answer and go on waiting,
    // instead of finding both in a single drain.
    _chip->setCountCap(1, 1);
    _chip->firmware().setPing(1, 7);
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_SUCCESS) << _log.text();
    EXPECT_TRUE(_log.contains("Late response (id=0, command=13) dropped")) << _log.text();
    // A cap of -1 lifts the limit again.
    _chip->setCountCap(1, -1);
    kx51xx_fw_info info{};
    // Were the answers one step behind, this request would be handed the ping's.
    EXPECT_EQ(ops().get_fw_info(&_device, &info), DRIVER_SUCCESS);
    EXPECT_EQ(info.major, 3);
    // The answer changes from 7 to 0, so an older answer taken by mistake would show as success.
    _chip->firmware().setPing(1, 0);
    EXPECT_EQ(ops().ping_sensor(&_device, 1), DRIVER_ERROR_UNSPECIFIED);
}

TEST_F(DriverCommandsTest, LowPowerComesBackOnAfterACommandFails)
{
    struct Case
    {
        const char* what;
        bool write;
        int reg;
    };
    // One row for each stage of sending, in order, so that every early exit has to give up its
    // inhibit.
    const Case cases[] = {
        {"the FIFO count", false, 118},
        {"the FIFO write", true, 120},
        {"the doorbell", true, 38},
    };
    // With this flag set low power would stay off whatever the command did, and the check at the
    // end could not pass.
    chip()->noLowPower = 0;
    for (const Case& c : cases)
    {
        // Low power must be on before each row, or there would be nothing to restore.
        ASSERT_EQ(kx51xx_lp_on(chip()), DRIVER_SUCCESS);
        _chip->failWhen([&c](bool write, int, int reg)
                        { return write == c.write && reg == c.reg; });
        // Only the sign is checked: the point is the state left behind, not which error is
        // returned.
        EXPECT_LT(ops().flush_sensor(&_device, 1), 0) << c.what;
        _chip->failWhen(nullptr);
        EXPECT_EQ(_chip->reg(0, 6) & 0x04, 0x04) << c.what;
    }
}
