// Data frames decoded into the Raw3DSensor records of the pod that sent
// them: samples in the layout of the pod's firmware, period, lost samples,
// button and battery.
#include "Tumblet3TestSupport.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"

using namespace Tumblet3Test;

namespace
{

std::vector<double> valueOf(const Raw3DSensor& record)
{
    return {record.value[0], record.value[1], record.value[2]};
}

// Reads the numbers of one table cell, so they can be compared with valueOf.
std::vector<double> numbers(const std::string& text)
{
    const CvxMatrixXd row = BlockTest::row(text);
    return std::vector<double>(row.data(), row.data() + row.size());
}

// A frame from slot 0 with all samples and the status at zero. The number goes in high byte first:
// 65533 is 0xFFFD, so bytes 1 and 2 are FF and FD.
std::string payload(int number)
{
    std::string bytes(22, '\0');
    bytes[1] = static_cast<char>(number >> 8);
    bytes[2] = static_cast<char>(number & 0xFF);
    return bytes;
}

class Tumblet3DecodeTest : public Tumblet3Fixture
{
};

} // namespace

// Columns 1 and 2 of the table give the firmware version, 3 the payload in hex, 4 to 6 the
// expected sensor values, 7 the button and 8 the battery.
TEST_F(Tumblet3DecodeTest, PayloadsDecodeInTheLayoutOfThePodsFirmware)
{
    int rows = 0;
    for (const std::vector<std::string>& cell : BlockTest::readCsvRows(TMBL3_DECODE_TABLE))
    {
        SCOPED_TRACE(cell[0]);
        // A new rig for each row, as the layout depends on the pod's firmware version.
        PodBlockTest::RadioRig own;
        // The first three payload bytes, slot and frame number, are cut off; the sample data
        // starts after them.
        own.addPod(kSerial, 3, 0, std::stoi(cell[1]), std::stoi(cell[2]))
            .setSample(DeviceIOTest::fromHex(cell[3]).substr(3));
        BlockTest::TestedBlock& tested =
            harness.create("FilterTumblet3", "row" + std::to_string(rows));
        // Setting the serial creates the pod's outputs, which must exist before recorders can be
        // linked to them.
        tested.set("serial", serialText({kSerial}));
        tested.linkNewPins();
        RawRecorder* sensors[] = {&record(tested, pin("raw3a")), &record(tested, pin("raw3m")),
                                  &record(tested, pin("raw3g"))};
        tested.set("connection", "1");
        tested.set("transmission", "1");
        ASSERT_TRUE(passUntilRecords(*sensors[0], 1));
        for (int sensor = 0; sensor < 3; ++sensor)
        {
            ASSERT_EQ(sensors[sensor]->records.size(), 1u);
            EXPECT_EQ(valueOf(sensors[sensor]->records[0].second), numbers(cell[4 + sensor]));
        }
        // Button and battery must carry the same time as the sensor records.
        const double time = sensors[0]->records[0].first;
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("button")), BlockTest::row(cell[7]), time));
        EXPECT_TRUE(
            BlockTest::isOutput(tested.output(pin("battery")), BlockTest::row(cell[8]), time));
        tested.set("connection", "0");
        harness.destroy(tested);
        ++rows;
    }
    // Guards against a table that is empty or cut short, for which the loop would pass without
    // comparing enough.
    EXPECT_EQ(rows, 8);
}

// The period is cut off, not rounded: 1000000 / 150 is 6666.67 and gives 6666.
TEST_F(Tumblet3DecodeTest, ThePeriodFollowsTheChosenRate)
{
    const std::pair<int, std::uint32_t> cases[] = {
        {50, 20000}, {75, 13333}, {100, 10000}, {125, 8000}, {150, 6666}, {175, 5714}, {200, 5000}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        BlockTest::TestedBlock& tested = block({kSerial}, true, false, c.first);
        RawRecorder& gyro = record(tested, pin("raw3g"));
        tested.set("transmission", "1");
        ASSERT_TRUE(passUntilRecords(gyro, 1));
        EXPECT_EQ(gyro.records[0].second.period, c.second);
        // Shows that the check at the start replaced the pin group's initial 10.0.
        EXPECT_EQ(gyro.records[0].second.noise, 7.0) << "a type-3 pod";
        tested.set("connection", "0");
        harness.destroy(tested);
    }
}

TEST_F(Tumblet3DecodeTest, LostSamplesCountTheFramesMissedSinceTheLastRecord)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    RawRecorder& acc = record(tested, pin("raw3a"));
    ASSERT_TRUE(passUntilRecords(acc, 2));
    EXPECT_EQ(acc.records[0].second.lostSamples, 0u) << "the first record ever";
    EXPECT_EQ(acc.records[1].second.lostSamples, 0u) << "consecutive";
    tested.set("transmission", "0");
    // Payloads handed over as the stream would: numbers 65533 on are new.
    struct Case
    {
        int number;
        std::uint32_t lost;
    };
    // The time of a record is its extended frame number / 200 Hz.
    const auto last = static_cast<std::uint32_t>(acc.records.back().first * 200.0 + 0.5);
    // If the last number was 2, the jump to 65533 loses 65530 frames. After 65535 the counter runs
    // on past 16 bits, so 0 counts as 65536 and loses nothing, and 2 counts as 65538, which loses
    // one.
    const Case cases[] = {
        {65533, 65533u - last - 1u}, {65534, 0}, {65535, 0}, {0, 0}, {2, 1}, {3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        const std::size_t before = acc.records.size();
        filter(tested).decodeFrame(payload(c.number));
        // The recorder takes the new record only when the flow makes a pass.
        harness.pass();
        ASSERT_EQ(acc.records.size(), before + 1);
        EXPECT_EQ(acc.records.back().second.lostSamples, c.lost);
    }
}

// The pod is moved up to 40 first so that its numbers after the restart are lower than the last
// one published. Had that number been kept, the unsigned difference would be huge.
TEST_F(Tumblet3DecodeTest, TheFirstRecordAfterARestartLostNothing)
{
    BlockTest::TestedBlock& tested = block({kSerial});
    RawRecorder& mag = record(tested, pin("raw3m"));
    rig.pod(kSerial).setFrameNumber(40);
    ASSERT_TRUE(passUntilRecords(mag, 3));
    tested.set("transmission", "0");
    // The pod counts from 0 again, below the last number published.
    rig.pod(kSerial).setFrameNumber(0);
    tested.set("transmission", "1");
    const std::size_t before = mag.records.size();
    ASSERT_TRUE(passUntilRecords(mag, before + 2));
    EXPECT_EQ(mag.records[before].second.lostSamples, 0u);
    EXPECT_EQ(mag.records[before + 1].second.lostSamples, 0u);
}

TEST_F(Tumblet3DecodeTest, StreamingCarriesNoRegisterTraffic)
{
    rig.addPod(kSerial, 3, 0, 1, 14);
    BlockTest::TestedBlock& tested = block({kSerial});
    RawRecorder& acc = record(tested, pin("raw3a"));
    rig.pod(kSerial).setSample(DeviceIOTest::fromHex("ffef01000020"));
    // Discards the traffic of the start, so that what is left comes from streaming.
    rig.requests();
    ASSERT_TRUE(passUntilRecords(acc, 3));
    EXPECT_TRUE(rig.requests().empty()) << "decoding never talks to the radio";
    // The samples still decode correctly because earlyLayout was stored before the stream began.
    EXPECT_EQ(valueOf(acc.records.back().second), std::vector<double>({16, 1, -2}));
}
