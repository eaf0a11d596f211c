// Data frames decoded into the pins of the pod that sent them, in the layout
// of the pod's firmware, and the sensor options each start sends.
#include "Tmbl3TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"

using namespace Tmbl3Test;

namespace
{

class Tmbl3DecodeTest : public Tmbl3Fixture
{
};

} // namespace

// Runs one table row at a time: name, firmware major and minor, payload in hex, then the expected
// accelerometer, magnetometer, gyroscope, button and battery values.
TEST_F(Tmbl3DecodeTest, PayloadsDecodeInTheLayoutOfThePodsFirmware)
{
    int rows = 0;
    for (const std::vector<std::string>& cell : BlockTest::readCsvRows(TMBL3_DECODE_TABLE))
    {
        SCOPED_TRACE(cell[0]);
        // A rig of its own for each row, because the serial stays the same while the pod's
        // firmware changes.
        PodBlockTest::RadioRig own;
        // Drops the slot byte and the two bytes of the frame number; the pod model supplies these
        // itself.
        own.addPod(kSerial, 3, 0, std::stoi(cell[1]), std::stoi(cell[2]))
            .setSample(DeviceIOTest::fromHex(cell[3]).substr(3));
        BlockTest::TestedBlock& tested =
            harness.create("FilterTMBL3", "row" + std::to_string(rows));
        tested.set("serial", serialText({kSerial}));
        tested.linkNewPins();
        tested.set("connection", "1");
        tested.set("transmission", "1");
        ASSERT_TRUE(passUntilDecoded(tested));
        // At 200 frames a second, frame 400 has the time 2.0. The other pins must carry the same
        // time as their frame number.
        const double time = tested.output(pin("FrameNb"))->value(0, 0) / 200.0;
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("3a")), BlockTest::row(cell[4]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("3m")), BlockTest::row(cell[5]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("3g")), BlockTest::row(cell[6]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Button")), BlockTest::row(cell[7]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Battery")), BlockTest::row(cell[8]), time));
        tested.set("connection", "0");
        harness.destroy(tested);
        ++rows;
    }
    // Without this count an empty or shortened table would pass unnoticed.
    EXPECT_EQ(rows, 8);
}

// The radio carries 16 bits of the frame number, and the block counts on past them: after 65535
// the sent 0 becomes 65536 and 1 becomes 65537.
TEST_F(Tmbl3DecodeTest, FrameNumbersCountOnAcrossTheWrapAndGiveTheTime)
{
    struct Case
    {
        int first; // sent right after the start, so not decoded
        std::vector<double> numbers;
    };
    // The second case follows on the same block and must give 400, not 65536 + 400: a new start
    // forgets the wraps counted before.
    const Case cases[] = {{0xFFFD, {65534, 65535, 65536, 65537}}, {399, {400, 401}}};
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.first);
        rig.pod(kSerial).setFrameNumber(c.first);
        tested.set("transmission", "1");
        // Negative means no frame yet, so the first ratio is recorded without a comparison.
        double lossRatio = -1.0;
        for (double number : c.numbers)
        {
            ASSERT_TRUE(passUntilDecoded(tested));
            const BlockTest::Sample& frame = *tested.output(pin("FrameNb"));
            EXPECT_EQ(frame.value(0, 0), number);
            EXPECT_EQ(frame.value(0, 2), 200.0);
            EXPECT_EQ(frame.time, number / 200.0);
            // The first number counted follows the reset's 0; after it nothing is lost.
            if (lossRatio >= 0.0)
            {
                EXPECT_LE(frame.value(0, 1), lossRatio);
            }
            lossRatio = frame.value(0, 1);
        }
        tested.set("transmission", "0");
    }
}

// Passes payloads straight to decodeFrame with transmission stopped, so no frame from the pod gets
// in between. The cases build on each other and must keep their order.
TEST_F(Tmbl3DecodeTest, RepeatedFramesShortPayloadsAndUnknownSlotsGiveNothing)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    ASSERT_TRUE(passUntilDecoded(tested));
    const int last = static_cast<int>(tested.output(pin("FrameNb"))->value(0, 0));
    tested.set("transmission", "0");
    // Builds a payload of the full 22 bytes: slot, frame number with the high byte first, then
    // zeros. Number 300 gives the bytes 1 and 44.
    auto payload = [](int slot, int number)
    {
        std::string bytes(22, '\0');
        bytes[0] = static_cast<char>(slot);
        bytes[1] = static_cast<char>(number >> 8);
        bytes[2] = static_cast<char>(number & 0xFF);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string payload;
        bool decoded;
    };
    // The last case reuses last + 2, which the two refused payloads carried. It decodes only if
    // neither of them moved the last seen number on.
    const Case cases[] = {{"the next number", payload(0, last + 1), true},
                          {"the same again", payload(0, last + 1), false},
                          {"a slot without group", payload(1, last + 2), false},
                          {"a short payload", payload(0, last + 2).substr(0, 21), false},
                          {"then the next one", payload(0, last + 2), true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        filter(tested).decodeFrame(c.payload);
        harness.pass();
        EXPECT_EQ(tested.output(pin("3a")).has_value(), c.decoded);
    }
}

TEST_F(Tmbl3DecodeTest, StreamingCarriesNoRegisterTrafficEvenAfterSwitchOff)
{
    rig.addPod(kSerial, 3, 0, 1, 14);
    BlockTest::TestedBlock& tested = block({kSerial});
    ASSERT_TRUE(passUntilDecoded(tested));
    tested.set("transmission", "0");
    // The restarted pod forgets its version: the next start must ask again.
    tested.command("Switch Off");
    rig.pod(kSerial).setSample(DeviceIOTest::fromHex("ffef01000020"));
    tested.set("transmission", "1");
    // Discards what the start itself sent, such as the version query, so that the ten passes are
    // judged alone.
    rig.requests();
    harness.passes(10);
    EXPECT_TRUE(rig.requests().empty()) << "decoding never talks to the radio";
    ASSERT_TRUE(passUntilDecoded(tested));
    EXPECT_TRUE(BlockTest::matricesMatch(BlockTest::matrix(1, 3, {16, 1, -2}),
                                         tested.output(pin("3a"))->value))
        << "still the early layout";
}

// Each start must write the options to the pod's registers, where only the masked low bits are
// compared.
TEST_F(Tmbl3DecodeTest, SensorOptionsReachThePodsAtStart)
{
    struct Case
    {
        const char* accMode;
        const char* magMode;
        const char* gyroOn;
        const char* gyroMode;
        int accCode;
        int magCode;
        int gyroBits; // GYR_CTRL: bit 0 on, bit 1 mode
    };
    // Accelerometer mode "2" is sent as code 3, the other modes as their own number. Gyro On gives
    // bit 0 and Gyro mode bit 1, so off with mode "1" gives 2.
    const Case cases[] = {{"2", "7", "1", "0", 3, 7, 1},
                          {"0", "0", "0", "1", 0, 0, 2},
                          {"1", "4", "1", "1", 1, 4, 3}};
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    // The defaults are checked here because the loop overwrites them.
    EXPECT_EQ(tested.get("Acc mode"), "2");
    EXPECT_EQ(tested.get("Mag mode"), "4");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.accMode) + c.magMode + c.gyroOn + c.gyroMode);
        tested.set("Acc mode", c.accMode);
        tested.set("Mag mode", c.magMode);
        tested.set("Gyro On", c.gyroOn);
        tested.set("Gyro mode", c.gyroMode);
        tested.set("transmission", "1");
        EXPECT_EQ(rig.pod(kSerial).reg(0x8D) & 0x3, c.accCode);
        EXPECT_EQ(rig.pod(kSerial).reg(0x8E) & 0x7, c.magCode);
        EXPECT_EQ(rig.pod(kSerial).reg(0x8F) & 0x3, c.gyroBits);
        for (const char* option : {"Acc mode", "Mag mode", "Gyro On", "Gyro mode"})
            EXPECT_FALSE(tested.filter().getProperty(option).isWritable()) << option;
        // The options are locked while transmitting, so the next case can set its own only after
        // this stop.
        tested.set("transmission", "0");
    }
}
