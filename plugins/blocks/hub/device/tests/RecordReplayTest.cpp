// Recording the device block's events and replaying them instead of the hardware.
#include "HubTest/DeviceFixture.h"

#include "BlockTest/FakeTimeSource.h"
#include "Hub/SensorFile/SensorFileWriter.h"
#include "WeftTest/ExpectFailure.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/TemporaryFile.h>

#include <cstring>
#include <iterator>
#include <map>

namespace
{

using HubTest::DeviceFixture;
using HubTest::TestDeviceBlock;

// Turns events of the device block into a record file and back, and checks their content, their
// pace and what starting, stopping or failing leaves behind. The fixture writes replay files with
// the CSV writer and brings a block into its recording or replaying state; passes of the harness
// then move the events, and the test block notes what was delivered in seen and when in seenAtMs.
// A replay needs the file as data source and a replay file before Replay is set. To go from
// recording to replaying in one test, Record and Connected are first set back to 0.
class RecordReplayTest : public DeviceFixture
{
protected:
    // A replay file with the given records (host time in s, sensor id, x).
    void writeReplayFile(const std::vector<std::tuple<double, std::uint32_t, float>>& records)
    {
        Hub::SensorFile::RecordFileConfig config;
        config.addDescriptor(Hub::SensorFile::SensorDescriptor(1, "Accelerometer", "f@3 *f@3 u8"));
        // An id without support in the block: it is listed as "(unsupported)" while the replay
        // runs.
        config.addDescriptor(Hub::SensorFile::SensorDescriptor(70, "Far", "u8"));
        Hub::SensorFile::SensorFileWriterCSV writer;
        writer.setConfig(config);
        writer.open(replayPath());
        std::uint64_t timestamp = 1000;
        for (const auto& [seconds, id, x] : records)
        {
            // 25 bytes is the size of "f@3 *f@3 u8": 12 + 12 + 1. A record of another id passes
            // one byte, which fits the "u8" of id 70.
            std::uint8_t payload[25] = {};
            std::memcpy(payload, &x, sizeof x);
            // Host time is in microseconds, so 2.0 s becomes 1700000002000000, which a double
            // still holds exactly. The sensor timestamp just rises by one per record and plays no
            // part in the pace.
            writer.writeEntry(static_cast<std::uint64_t>(1.7e15 + seconds * 1e6), ++timestamp, id,
                              payload, id == 1 ? 25 : 1);
        }
    }

    // The temporary file supplies a unique name and is deleted with the fixture; nothing exists at
    // the path until writeReplayFile() has run.
    std::string replayPath() const { return _replayFile.path(); }

    // A device block "D" recording to path once connected, then connected,
    // with an accelerometer block "S" linked (recordedSensor).
    BlockTest::TestedBlock& recordingDevice(const std::string& path)
    {
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        recordedSensor = &makeSensor("S");
        HubTest::link(TestDeviceBlock::of(tested), *recordedSensor);
        tested.set("RecordFile", path);
        // Record is set while still disconnected; the connection on the next line is what starts
        // the recording. The sensor is linked by now but registers in the first pass.
        tested.set("Record", "1");
        tested.set("Connected", "1");
        return tested;
    }

    // Null until recordingDevice() has run.
    Hub::BlockSensor* recordedSensor = nullptr;

    // The replay starts right here, so writeReplayFile() has to be called before this. The source
    // and the file are set first because Replay is not writable without them.
    BlockTest::TestedBlock& replayingDevice()
    {
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        tested.set("DataSource", "1");
        tested.set("ReplayFile", replayPath());
        tested.set("Replay", "1");
        return tested;
    }

    // The list is filled by a connection or a replay and is empty when neither runs. The cast to a
    // reference throws std::bad_cast if the property has another type.
    std::vector<std::string> availableSensors(BlockTest::TestedBlock& tested)
    {
        return dynamic_cast<const Weft::Core::EnumKeyProperty<int, std::string, 0>&>(
                   tested.filter().getProperty("AvailableSensors"))
            .getChoices();
    }

private:
    Poco::TemporaryFile _replayFile;
};

// Record is accepted and stays 1 without a connection, but the file is created only when the
// device connects.
TEST_F(RecordReplayTest, RecordingWaitsForTheConnection)
{
    Poco::TemporaryFile record;
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    tested.set("RecordFile", record.path());
    tested.set("Record", "1");
    EXPECT_EQ("1", tested.get("Record"));
    EXPECT_FALSE(Poco::File(record.path()).exists());
    tested.set("Connected", "1");
    EXPECT_TRUE(Poco::File(record.path()).exists());
    EXPECT_EQ("[D] Device record started.", logAt(Poco::Message::PRIO_INFORMATION).back());
    EXPECT_FALSE(tested.filter().getProperty("DataSource").isWritable());
    tested.set("Record", "0");
    EXPECT_EQ("[D] Device record stopped.", logAt(Poco::Message::PRIO_INFORMATION).back());
}

// Four events go through the file and must come back with equal type, timestamp and payload bytes.
TEST_F(RecordReplayTest, ReplayedEventsEqualTheRecordedOnes)
{
    BlockTest::FakeTimeSource clock;
    Poco::TemporaryFile record;
    BlockTest::TestedBlock& tested = recordingDevice(record.path());
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    harness->pass(); // the sensor registers
    std::vector<SensorEvent> recorded;
    for (int i = 0; i < 4; ++i)
    {
        SensorEvent event = HubTest::makeEvent(1, 5000000 + 1000 * i);
        // Many digits, a tiny negative and a large number: the text in the file must carry floats
        // exactly, since the payloads are compared byte by byte below.
        const float values[3] = {0.1234567f * i, -1e-7f, 3.3e7f + i};
        std::memcpy(event.payload, values, sizeof values);
        // Byte 24 follows the six floats and is the u8 of the format; values from 200 up show that
        // it is kept unsigned.
        event.payload[24] = static_cast<std::uint8_t>(200 + i);
        event.payload[40] = 99; // beyond what an accelerometer record keeps
        recorded.push_back(event);
        device().queueEvent(event);
        harness->pass();
    }
    tested.set("Record", "0");
    tested.set("Connected", "0");

    // The live events were noted in seen as well and would be counted with the replayed ones.
    block.seen.clear();
    tested.set("DataSource", "1");
    tested.set("ReplayFile", record.path());
    tested.set("Replay", "1");
    // The replay ends by itself by setting Replay to 0; the limit keeps a replay that never ends
    // from hanging the test.
    for (int pass = 0; pass < 20 && tested.get("Replay") == "1"; ++pass)
        harness->pass();
    EXPECT_EQ("0", tested.get("Replay"));
    ASSERT_EQ(recorded.size(), block.seen.size());
    for (std::size_t i = 0; i < recorded.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(recorded[i].sensorType, block.seen[i].sensorType);
        EXPECT_EQ(recorded[i].timestamp, block.seen[i].timestamp);
        EXPECT_EQ(0, std::memcmp(recorded[i].payload, block.seen[i].payload, 25));
        // The 99 at byte 40 lies outside the 25 recorded bytes, so the replayed payload holds 0
        // there.
        EXPECT_EQ(0, block.seen[i].payload[40]);
    }
}

// The descriptor in the file takes name and format from the linked block, "Wrist" and "f@2",
// rather than the general "u8@64" that getRecordFormat() gives for type 49.
TEST_F(RecordReplayTest, ACustomSensorIsRecordedWithItsBlocksNameAndFormat)
{
    BlockTest::FakeTimeSource clock;
    Poco::TemporaryFile record;
    // Type 49 is the only one that answers, so the replay below lists a single sensor.
    device().setStatus("ping_sensor", -1);
    device().setStatus("ping_sensor", 49u, 0);
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    BlockTest::TestedBlock& custom = harness->create("BlockCustomSensor", "Wrist");
    custom.set("Format", "f@2");
    HubTest::link(block, HubTest::sensorOf(custom));
    tested.set("RecordFile", record.path());
    tested.set("Record", "1");
    tested.set("Connected", "1");
    harness->pass(); // the sensor registers
    SensorEvent event = HubTest::makeEvent(49, 5000000);
    const float values[2] = {1.5f, -2.25f};
    std::memcpy(event.payload, values, sizeof values);
    device().queueEvent(event);
    harness->pass();
    tested.set("Record", "0");
    tested.set("Connected", "0");

    Poco::FileInputStream in(record.path());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A descriptor is a line of id, name and format; the line breaks on both sides make the whole
    // line match, not a part of a longer one.
    EXPECT_NE(std::string::npos, text.find("\n49;Wrist;f@2\n")) << text;

    block.seen.clear();
    tested.set("DataSource", "1");
    tested.set("ReplayFile", record.path());
    tested.set("Replay", "1");
    // The choices come from the descriptors in the file as soon as Replay is set, before any pass,
    // and without the "Custom 0" of a live device.
    EXPECT_EQ(std::vector<std::string>{"Wrist"}, availableSensors(tested));
    for (int pass = 0; pass < 20 && tested.get("Replay") == "1"; ++pass)
        harness->pass();
    ASSERT_EQ(1u, block.seen.size());
    EXPECT_EQ(49u, block.seen[0].sensorType);
    EXPECT_EQ(0, std::memcmp(values, block.seen[0].payload, sizeof values));
}

// Events are delivered at the distances of their host times: records at 0, 2, 2 and 4 s must
// arrive about 0, 2000, 2000 and 4000 ms after the first.
TEST_F(RecordReplayTest, ReplayKeepsTheRecordedPace)
{
    BlockTest::FakeTimeSource clock;
    writeReplayFile({{0.0, 1, 1.0f}, {2.0, 1, 2.0f}, {2.0, 1, 3.0f}, {4.0, 1, 4.0f}});
    BlockTest::TestedBlock& tested = replayingDevice();
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    // Both descriptors are listed, though the file has no record for id 70.
    EXPECT_EQ((std::vector<std::string>{"Accelerometer", "Far (unsupported)"}),
              availableSensors(tested));
    EXPECT_TRUE(block.getRouter().slots[1].available);
    int passes = 0;
    for (; passes < 5000 && tested.get("Replay") == "1"; ++passes)
    {
        harness->pass();
        // An hour's step right after the second event would make the fourth due at once if the
        // pace followed the wall clock.
        if (block.seen.size() == 2)
            clock.utcStepS = 3600.0; // the wall clock steps; the replay must not notice
    }
    EXPECT_EQ("0", tested.get("Replay"));
    ASSERT_EQ(4u, block.seen.size());
    const auto& at = block.seenAtMs;
    EXPECT_NEAR(2000, at[1] - at[0], 5);
    EXPECT_LE(at[2] - at[1], 5); // due at once, but one per pass
    EXPECT_EQ(at[1], at[2]);     // a pass that delivers does not sleep
    EXPECT_NEAR(2000, at[3] - at[1], 5);
    EXPECT_EQ("[D] Device replay stopped.", logAt(Poco::Message::PRIO_INFORMATION).back());
}

// The file has descriptors but no records. The replay must notice its end without ever delivering
// an event, and clear the sensor list again.
TEST_F(RecordReplayTest, AnEmptyRecordingEndsByItself)
{
    BlockTest::FakeTimeSource clock;
    writeReplayFile({});
    BlockTest::TestedBlock& tested = replayingDevice();
    harness->passes(3);
    EXPECT_EQ("0", tested.get("Replay"));
    EXPECT_TRUE(availableSensors(tested).empty());
    EXPECT_TRUE(TestDeviceBlock::of(tested).seen.empty());
}

TEST_F(RecordReplayTest, StoppingAReplayDetachesTheSensors)
{
    BlockTest::FakeTimeSource clock;
    // The record at 10 s is not yet due after two passes, so the replay is still running when it
    // is stopped below.
    writeReplayFile({{0.0, 1, 1.0f}, {0.0, 1, 2.0f}, {10.0, 1, 3.0f}});
    BlockTest::TestedBlock& tested = replayingDevice();
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    harness->passes(2);                         // skipped pass; the sensor registers
    const SensorEvent event = block.seen.at(0); // delivered before the sensor registered
    // The first delivery found no registered sensor. Handing the event in again now puts it into a
    // queue, so that there is something for the stop to clear.
    block.onSensorEvent(&event);
    EXPECT_EQ(&block, sensor.getAttachedDevice());
    EXPECT_LT(0u, block.getRouter().queuedTotal);
    for (const char* locked : {"DataSource", "Connected", "ReplayFile"})
        EXPECT_FALSE(tested.filter().getProperty(locked).isWritable()) << locked;
    // Replay itself stays writable while it runs, being the way to stop it.
    EXPECT_TRUE(tested.filter().getProperty("Replay").isWritable());
    tested.set("Replay", "0");
    // Setting Replay to 0 detaches the sensor and empties the queues at once, with no further
    // pass.
    EXPECT_EQ(nullptr, sensor.getAttachedDevice());
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    EXPECT_TRUE(tested.filter().getProperty("DataSource").isWritable());
}

// Just type 2 answers the ping, so the file gets no descriptor for type 1. An event of type 1 must
// still reach its sensor; the failed recording ends in a warning, not in an exception.
TEST_F(RecordReplayTest, AnEventWithoutDescriptorIsRoutedButNotRecorded)
{
    Poco::TemporaryFile record;
    device().setStatus("ping_sensor", -1);
    device().setStatus("ping_sensor", 2u, 0); // the accelerometer does not answer
    BlockTest::TestedBlock& tested = recordingDevice(record.path());
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    Hub::BlockSensor& sensor = *recordedSensor;
    {
        Hub::BlockDevice::Lock lock(nullptr, nullptr);
        // Registers the sensor directly instead of through a pass; without this the event would
        // find no queue.
        block.registerSensor(lock, sensor);
    }
    const SensorEvent event = HubTest::makeEvent(1, 5);
    block.onSensorEvent(&event);
    EXPECT_EQ(1u, block.getRouter().queuedTotal);
    EXPECT_EQ("[D] Cannot record sensor Accelerometer event: Not found: Descriptor for sensor id 1 "
              "not found",
              logAt(Poco::Message::PRIO_WARNING).back());
}

// A recording that cannot start keeps the replay from starting, and nothing
// of the attempt stays behind.
TEST_F(RecordReplayTest, AFailedRecordingUndoesTheReplayStart)
{
    writeReplayFile({{0.0, 1, 1.0f}});
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    tested.set("DataSource", "1");
    tested.set("ReplayFile", replayPath());
    tested.set("RecordFile", "/nonexistent-folder/record.csv");
    // This succeeds despite the bad folder, because the file is opened only when the replay
    // starts.
    tested.set("Record", "1");
    EXPECT_THROW(tested.set("Replay", "1"), Poco::FileException);
    EXPECT_EQ("0", tested.get("Replay"));
    EXPECT_TRUE(availableSensors(tested).empty());
    tested.set("Record", "0");
    // The same replay starts once Record is off, which it could not if the failed attempt had left
    // a replay half open.
    EXPECT_NO_THROW(tested.set("Replay", "1"));
    EXPECT_EQ("1", tested.get("Replay"));
}

// As with recording, a path is accepted when set; the file is looked for when Replay is switched
// on, and Replay then stays 0.
TEST_F(RecordReplayTest, AMissingReplayFileKeepsReplayOff)
{
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    tested.set("DataSource", "1");
    tested.set("ReplayFile", replayPath() + ".missing");
    WeftTest::expectFailure([&] { tested.set("Replay", "1"); }, "File not found",
                            "Cannot access file '" + replayPath() + ".missing'");
    EXPECT_EQ("0", tested.get("Replay"));
}

} // namespace

TEST(RecordFormatTest, EveryIdRecordsInTheFormatOfItsLayout)
{
    // The formats each id was recorded with; every other id, and any wake-up
    // form, records as "u8".
    const std::vector<std::pair<std::vector<std::uint32_t>, std::string>> formats = {
        {{1, 2, 4, 9, 10}, "f@3 *f@3 u8"},
        {{3}, "f@3 u8"},
        {{5, 6, 8, 17, 18, 19, 22, 23, 24, 25, 26, 28, 42, 43, 47, 48, 57}, "u32"},
        {{7, 12, 13}, "f"},
        {{11, 15, 20, 29}, "f@5 u8"},
        {{14, 16}, "f@6 u8"},
        {{32, 33, 34}, "s32@3 u32"},
        {{35}, "s32"},
        {{49, 50, 51, 52, 53, 54, 55, 56}, "u8@64"},
    };
    // Turns the table round, from format with ids to id with format, so that an id absent from it
    // can be told apart and expected as "u8".
    std::map<std::uint32_t, std::string> expected;
    for (const auto& [types, format] : formats)
        for (std::uint32_t type : types)
            expected[type] = format;
    // The range runs past 57, the highest id in the table, so unlisted ids are covered inside it,
    // such as 0 and 21, and above it.
    for (std::uint32_t type = 0; type < 70; ++type)
    {
        const auto found = expected.find(type);
        EXPECT_EQ(Hub::BlockDevice::getRecordFormat(type),
                  found == expected.end() ? "u8" : found->second)
            << "type " << type;
        // The flag is not stripped before the lookup: type 1 gives "f@3 *f@3 u8", but type 1 with
        // the flag gives "u8".
        EXPECT_EQ(Hub::BlockDevice::getRecordFormat(type | SENSOR_WAKE_UP_FLAG), "u8")
            << "type " << type;
    }
}
