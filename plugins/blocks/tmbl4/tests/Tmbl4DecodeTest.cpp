// Data frames decoded into the pins of the pod that sent them, and the
// sensor options each start sends to the pods.
#include "Tmbl4TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"

using namespace Tmbl4Test;

namespace
{

class Tmbl4DecodeTest : public Tmbl4Fixture
{
};

} // namespace

TEST_F(Tmbl4DecodeTest, PayloadsDecodeAsTheTableSays)
{
    // Each row holds a name, the payload in hex and the expected accelerometer, magnetometer,
    // gyroscope, button and battery values.
    const std::vector<std::vector<std::string>> table = BlockTest::readCsvRows(TMBL4_DECODE_TABLE);
    BlockTest::TestedBlock& tested = block({kSerial});
    for (const std::vector<std::string>& cell : table)
    {
        SCOPED_TRACE(cell[0]);
        // The pod sends the table's sample; a new start empties the battery window.
        tested.set("transmission", "0");
        // The first three bytes of the table's payload are dropped, as the sample set on the pod
        // model begins at byte 3, where the accelerometer counts start.
        rig.pod(kSerial).setSample(DeviceIOTest::fromHex(cell[1]).substr(3));
        tested.set("transmission", "1");
        // Must hold before the outputs are read below, so the test stops here when no frame
        // arrives.
        ASSERT_TRUE(passUntilFlushed(tested, pin("FrameNb")));
        // The expected time comes from the published frame number at the default 200 Hz, so it
        // does not matter which frame was decoded first.
        const double time = tested.output(pin("FrameNb"))->value(0, 0) / 200.0;
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("3a")), BlockTest::row(cell[2]), time));
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("3m")), BlockTest::row(cell[3]), time));
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("3g")), BlockTest::row(cell[4]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Button")), BlockTest::row(cell[5]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("Battery")), BlockTest::row(cell[6]), time));
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin("GyrMode")), BlockTest::row("0"), time));
    }
    // Guards against a short or empty table, with which the loop would pass without checking much.
    EXPECT_EQ(table.size(), 6u);
}

TEST_F(Tmbl4DecodeTest, SensorOptionsReachThePodsAtStartAndGyrModeFollows)
{
    struct Case
    {
        const char* accMode;
        const char* gyroOn;
        const char* gyroMode;
        int rangeCode;
        int idBits; // bits 11 and 12 of ID
    };
    // In the first case index 2 selects "8g" and so range code 3; the gyroscope is off, leaving
    // bit 11 clear, and mode 1 sets bit 12, which gives 0x1000.
    const Case cases[] = {
        {"2", "0", "1", 3, 0x1000}, {"0", "1", "0", 0, 0x0800}, {"1", "1", "1", 1, 0x1800}};
    // Connected but not streaming, since the options can be set only between streams.
    BlockTest::TestedBlock& tested = block({kSerial}, true, false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.accMode) + c.gyroOn + c.gyroMode);
        tested.set("Acc mode", c.accMode);
        tested.set("Gyro On", c.gyroOn);
        tested.set("Gyro mode", c.gyroMode);
        tested.set("transmission", "1");
        // Checked before any pass: the registers must be set by the start itself.
        EXPECT_EQ(rig.pod(kSerial).reg(0x8D), c.rangeCode);
        // The mask leaves out the other bits of the register, which this test says nothing about.
        EXPECT_EQ(rig.pod(kSerial).reg(0x86) & 0x1800, c.idBits);
        ASSERT_TRUE(passUntilFlushed(tested, pin("FrameNb")));
        EXPECT_EQ(tested.output(pin("GyrMode"))->value(0, 0), std::stod(c.gyroMode));
        // Unlocks the options for the next case.
        tested.set("transmission", "0");
    }
}

TEST_F(Tmbl4DecodeTest, SensorOptionsChangeWhilePodsAreListedAndNotStreaming)
{
    const char* const options[] = {"Acc mode", "Gyro On", "Gyro mode"};
    // Begins with no pods to show that an idle block alone is not enough to make the options
    // writable.
    BlockTest::TestedBlock& tested = block({}, false, false);
    auto writable = [&tested](const char* name)
    { return tested.filter().getProperty(name).isWritable(); };
    for (const char* name : options)
        EXPECT_FALSE(writable(name)) << name << ": no pods";
    rig.addPod(kSerial, 4);
    tested.set("serial", serialText({kSerial}));
    // A listed pod suffices; the connection follows only afterwards.
    for (const char* name : options)
        EXPECT_TRUE(writable(name)) << name << ": disconnected";
    tested.set("connection", "1");
    tested.set("transmission", "1");
    for (const char* name : options)
        EXPECT_FALSE(writable(name)) << name << ": streaming";
    tested.set("transmission", "0");
    for (const char* name : options)
        EXPECT_TRUE(writable(name)) << name << ": stopped";
}
