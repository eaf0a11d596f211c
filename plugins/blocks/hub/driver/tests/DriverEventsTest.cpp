// Draining FIFO 1 and decoding its frames into sensor events: the mirror's
// kept bytes, packet errors, the decoders against the committed payload
// table, and direct reads.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"
#include "HubFake/Packets.h"

#include "BlockTest/OracleTable.h"
#include "DeviceIOTest/Bytes.h"

#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <cstring>

using DeviceIOTest::bytes;
using HubDriverTest::DriverFixture;
using HubDriverTest::payloadAt;

namespace
{

// First of the two packets of a frame for chip id 11. It starts with 0xEF and ends with 0xBE like
// each packet, and has room for six payload bytes after its header and time.
const std::string kQuaternionFirst =
    bytes({0xEF, 0x0B, 0x10, 0xE8, 0x03, 0, 0, 0, 0, 0x20, 0, 0, 0xF0, 0xBE});
// Continuation packet of that frame. It has no time field and so carries ten payload bytes, of
// which this frame uses eight. Alone it is not a valid start.
const std::string kQuaternionSecond =
    bytes({0xEF, 0x0B, 0x01, 0, 0, 0, 0, 0, 0x40, 0x40, 0, 0, 0, 0xBE});

// Runs on a booted chip. The tests put raw bytes into FIFO 1, poll once and then look at the
// events and at the bytes still held in the mirror.
class DriverEventsTest : public DriverFixture
{
protected:
    void SetUp() override { boot(); }
    // Puts the bytes into FIFO 1 and polls once.
    int poll(const std::string& fifoBytes)
    {
        _chip->pushFifo(1, fifoBytes);
        return _device.device.ops->poll(&_device);
    }
    // Bytes drained from the chip but not yet decoded; they stay in the mirror for the next poll.
    std::uint32_t kept() { return chip()->fifos[1].fill; }
};

// Checks the event's payload against fields such as "f@0=1.0 u8@24=2" (f, u8,
// s32 or u32 at a byte offset).
void expectFields(const SensorEvent& event, const std::string& fields, int chipId)
{
    for (const std::string& field : Poco::StringTokenizer(fields, " "))
    {
        // For "u8@24=2" the two positions are 2 and 5, so the kind is the first 2 characters, the
        // offset the 5 - 2 - 1 = 2 characters "24", and the value "2".
        const auto at = field.find('@');
        const auto is = field.find('=');
        const std::string kind = field.substr(0, at);
        const std::size_t offset =
            Poco::NumberParser::parseUnsigned(field.substr(at + 1, is - at - 1));
        const std::string value = field.substr(is + 1);
        // A kind other than f, u8 and s32 is read as u32, so a misspelled one is checked as that
        // and not reported.
        if (kind == "f")
            EXPECT_FLOAT_EQ(payloadAt<float>(event, offset), Poco::NumberParser::parseFloat(value))
                << chipId << " " << field;
        else if (kind == "u8")
            EXPECT_EQ(event.payload[offset], Poco::NumberParser::parse(value))
                << chipId << " " << field;
        else if (kind == "s32")
            EXPECT_EQ(payloadAt<std::int32_t>(event, offset), Poco::NumberParser::parse(value))
                << chipId << " " << field;
        else
            EXPECT_EQ(payloadAt<std::uint32_t>(event, offset),
                      Poco::NumberParser::parseUnsigned(value))
                << chipId << " " << field;
    }
}

} // namespace

// Each row gives one or more drains and states what comes out as events and what stays in the
// mirror. A poll succeeds even when its bytes are bad; the fault shows in the log.
TEST_F(DriverEventsTest, TheMirrorKeepsWhatDoesNotMakeAFrameYet)
{
    const std::string accelerometer =
        HubFake::dataFrame(1, 0, 0, 5, bytes({0x00, 0x08, 0, 0, 0, 0}), 1);
    struct Case
    {
        const char* what;
        std::vector<std::string> drains;
        std::vector<std::uint32_t> types; // events after the last drain
        std::uint32_t kept;
        const char* line; // a log line that must be there, or ""
    };
    std::string badFooter = accelerometer;
    // Index 13 is the last byte of the 14-byte packet, its footer.
    badFooter[13] = 0;
    std::string stray = kQuaternionSecond;
    // After the wrong footer 14 - 1 = 13 bytes remain, too few for a packet, so they wait. In the
    // interrupted frame the first 14 bytes are given up and the accelerometer packet is tried
    // again as a new frame, which gives event type 1.
    const Case cases[] = {
        {"a wrong footer drops one byte and keeps the next 13",
         {badFooter},
         {},
         13,
         "Bad header/footer in fifo packet, dropping one byte..."},
        {"a frame across two drains", {kQuaternionFirst, kQuaternionSecond}, {11}, 0, ""},
        {"the first packet of a frame stays for the next drain", {kQuaternionFirst}, {}, 14, ""},
        {"an interrupted frame loses its first packet",
         {kQuaternionFirst + accelerometer},
         {1},
         0,
         "Error parsing fifo packet. One packet lost. Retrying with current packet..."},
        {"a stray continuation packet",
         {stray},
         {},
         0,
         "Error parsing fifo packet. Dropping full packet..."},
        {"an answer to command 17 is invalid",
         {HubFake::commandFrame(0, 17, "", 1)},
         {},
         0,
         "Error parsing fifo packet. Dropping full packet..."},
    };
    for (const Case& c : cases)
    {
        // Some rows leave bytes behind, such as 14 from the lone first packet; they would be
        // joined to the next row's data.
        chip()->fifos[1].fill = 0;
        _events.clear();
        _log.clear();
        for (const std::string& drain : c.drains)
            ASSERT_EQ(poll(drain), DRIVER_SUCCESS) << c.what;
        std::vector<std::uint32_t> types;
        for (const SensorEvent& e : _events)
            types.push_back(e.sensorType);
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_EQ(kept(), c.kept) << c.what;
        if (*c.line)
        {
            EXPECT_TRUE(_log.contains(c.line)) << c.what << "\n" << _log.text();
        }
    }
}

TEST_F(DriverEventsTest, DecodersGiveTheTablesValues)
{
    // The columns are chip id, accuracy, payload in hex and the expected fields in the form that
    // expectFields reads.
    for (const auto& row : BlockTest::readCsvRows(HUB_PAYLOAD_TABLE))
    {
        const int chipId = Poco::NumberParser::parse(row.at(0));
        const int accuracy = Poco::NumberParser::parse(row.at(1));
        const std::string payload = DeviceIOTest::fromHex(row.at(2));
        // Exactly one event is expected for each row, so those of the row before must go.
        _events.clear();
        ASSERT_EQ(poll(HubFake::dataFrame(static_cast<std::uint8_t>(chipId), 0, accuracy, 1000,
                                          payload, HubFake::dataPackets(chipId))),
                  DRIVER_SUCCESS);
        ASSERT_EQ(_events.size(), 1u) << "chip id " << chipId;
        const SensorEvent& event = _events[0];
        // Events carry the sensor type and not the chip id; the device's map gives the expected
        // one.
        EXPECT_EQ(event.sensorType, _device.sensorMap[chipId]);
        EXPECT_EQ(event.status, 0u);
        expectFields(event, row.at(3), chipId);
    }
}

TEST_F(DriverEventsTest, EachSensorLayoutDecodesAsItsIdsDid)
{
    // One chip id per layout the KX5170 receives, with the payload of the
    // payload table where it has one; each chip id's sensor type must have the
    // layout named, and the decoders must give what they gave per id.
    struct Case
    {
        int chipId;
        SensorLayout layout;
        int accuracy;
        const char* payload;
        const char* fields;
    };
    // Payload numbers are low byte first. Acceleration has 2048 to the unit, so 0x0800 is 1.0;
    // heart rate 0x012C is 300 / 128 = 2.34375. Proximity 0xD431 is unsigned, 54321. Activity 0x85
    // comes out as -5, not as the -123 of a signed byte. The trigger rows give 1 although their
    // payload is 0.
    const Case cases[] = {
        {0, SENSOR_LAYOUT_RESERVED, 0, "00", "u32@0=0"},
        {1, SENSOR_LAYOUT_ACCELERATION, 2, "0008000000f8", "f@0=1.0 f@4=0.0 f@8=-1.0 u8@24=2"},
        {10, SENSOR_LAYOUT_ACCELERATION, 1, "000400fe0010", "f@0=0.5 f@4=-0.25 f@8=2.0 u8@24=1"},
        {4, SENSOR_LAYOUT_VECTOR3_BIAS, 0, "a000f0ff0000", "f@0=10.0 f@4=-1.0 f@8=0.0 u8@24=0"},
        {3, SENSOR_LAYOUT_ORIENTATION, 3, "400080ff2000", "f@0=1.0 f@4=-2.0 f@8=0.5 u8@12=3"},
        {5, SENSOR_LAYOUT_WORD, 0, "01020304", "u32@0=67305985"},
        {7, SENSOR_LAYOUT_TEMPERATURE, 0, "0019", "f@0=25.0"},
        {13, SENSOR_LAYOUT_AMBIENT_TEMPERATURE, 0, "0019", "f@0=25.0"},
        {8, SENSOR_LAYOUT_PROXIMITY, 0, "31d4", "u32@0=54321"},
        {12, SENSOR_LAYOUT_HUMIDITY, 0, "0002", "f@0=1.0"},
        {21, SENSOR_LAYOUT_HEART_RATE, 0, "2c01", "f@0=2.34375"},
        {11, SENSOR_LAYOUT_ROTATION, 2, "0000200000f00000000000404000",
         "f@0=1.0 f@4=0.5 f@8=-0.25 f@12=0.0 f@16=1.0 u8@20=2"},
        {15, SENSOR_LAYOUT_GAME_ROTATION, 1, "0000000000000000400000e080ff",
         "f@0=-0.5 f@4=0.0 f@8=0.0 f@12=1.0 f@16=-2.0 u8@20=1"},
        {16, SENSOR_LAYOUT_UNCALIBRATED, 3, "a000f0ff20000800f8ff0000",
         "f@0=10.0 f@4=-1.0 f@8=2.0 f@12=0.5 f@16=-0.5 f@20=0.0 u8@24=3"},
        {17, SENSOR_LAYOUT_TRIGGER, 0, "00", "u32@0=1"},
        {23, SENSOR_LAYOUT_GESTURE, 0, "00", "u32@0=1"},
        {19, SENSOR_LAYOUT_STEP_COUNTER, 0, "0a000080", "u32@0=2147483658 u32@4=0"},
        {31, SENSOR_LAYOUT_ACTIVITY, 0, "85", "s32@0=-5"},
        {32, SENSOR_LAYOUT_XT_IMU, 0, "010203040506", "u8@0=1 u8@5=6 u8@6=0"},
        {33, SENSOR_LAYOUT_RAW_VECTOR3, 0, "0100ffff0080", "s32@0=1 s32@4=-1 s32@8=-32768"},
        {40, SENSOR_LAYOUT_HIGH_RATE_GYRO, 0, "0100ffff0080", "s32@0=1 s32@4=-1 s32@8=-32768"},
        {34, SENSOR_LAYOUT_RAW_TEMPERATURE, 0, "01020304", "u32@0=67305985"},
        {36, SENSOR_LAYOUT_EIS, 0, "a000f0ff20000800f8ff00000102",
         "f@0=10.0 f@4=-1.0 f@8=2.0 f@12=0.5 f@16=-0.5 f@20=0.0 u8@24=1 u8@25=2"},
        {38, SENSOR_LAYOUT_OIS, 0, "0102", "u32@0=0"},
        {39, SENSOR_LAYOUT_GESTURE, 0, "00", "u32@0=1"},
        {56, SENSOR_LAYOUT_CUSTOM, 0, "0102", "u8@0=1 u8@1=2 u8@2=0"},
    };
    for (const Case& c : cases)
    {
        const std::uint8_t chipId = static_cast<std::uint8_t>(c.chipId);
        // The layout is looked up by sensor type, so the chip id goes through the variant's map
        // first.
        EXPECT_EQ(sensor_type_layout(kx51xx_kx5170_variant.sensorMap[chipId]), c.layout)
            << "chip id " << c.chipId;
        const std::string bytes = DeviceIOTest::fromHex(c.payload);
        std::uint8_t payload[SENSOR_PAYLOAD_SIZE] = {};
        // A row's payload must fit into SENSOR_PAYLOAD_SIZE, as the copy itself has no check.
        std::memcpy(payload, bytes.data(), bytes.size());
        const auto length = static_cast<std::uint16_t>(bytes.size());
        // Zeroed for each row, so that fields past the payload can be expected as 0, such as u8@6
        // of chip id 32.
        SensorEvent event{};
        // The chip's own decoder is asked first, and the generic one only when it declines. Only
        // the generic one is given the accuracy.
        const int decoded = kx51xx_kx5170_decoder(chipId, payload, length, &event) ||
                            kx51xx_generic_decoder(chipId, static_cast<std::uint8_t>(c.accuracy),
                                                   payload, length, &event);
        ASSERT_TRUE(decoded) << "chip id " << c.chipId;
        expectFields(event, c.fields, c.chipId);
    }
    // Chip ids without a sensor, or whose type has no decoded layout, stay undecoded.
    for (const int chipId : {26, 30, 41, 55})
    {
        const std::uint8_t payload[SENSOR_PAYLOAD_SIZE] = {};
        SensorEvent event{};
        // Both decoders have to decline; one that accepts makes the whole expression true.
        EXPECT_FALSE(
            kx51xx_kx5170_decoder(static_cast<std::uint8_t>(chipId), payload, 6, &event) ||
            kx51xx_generic_decoder(static_cast<std::uint8_t>(chipId), 0, payload, 6, &event))
            << "chip id " << chipId;
    }
}

TEST_F(DriverEventsTest, ChipOwnIdsTimeAndUnmappedIds)
{
    // In nanoseconds per tick, set by hand so that the time check below does not depend on the
    // rate read at boot.
    _device.clock = 1000;
    ASSERT_EQ(
        poll(HubFake::dataFrame(36, 0, 0, 1000,
                                bytes({0x20, 0, 0xF0, 0xFF, 0, 0, 0x10, 0, 0, 0, 0, 0, 7, 9}), 2) +
             HubFake::dataFrame(38, 0, 0, 1000, "", 7) +
             HubFake::dataFrame(0x80 | 33, 0, 0, 1000, bytes({0xFF, 0xFF, 2, 0, 0, 0}), 1) +
             HubFake::dataFrame(41, 0, 0, 1000, "", 7) + HubFake::dataFrame(26, 1, 0, 1000, "", 7)),
        DRIVER_SUCCESS);
    // Asserted, since the checks below index up to the fourth event.
    ASSERT_EQ(_events.size(), 4u) << _log.text();
    EXPECT_EQ(_events[0].sensorType, 30u);
    // These values have 16 to the unit: 0x0020 is 32 / 16 = 2.0 and 0xFFF0 is -16 / 16 = -1.0.
    EXPECT_FLOAT_EQ(payloadAt<float>(_events[0], 0), 2.0f);
    EXPECT_FLOAT_EQ(payloadAt<float>(_events[0], 4), -1.0f);
    EXPECT_FLOAT_EQ(payloadAt<float>(_events[0], 12), 1.0f);
    EXPECT_EQ(_events[0].payload[24], 7);
    EXPECT_EQ(_events[0].payload[25], 9);
    EXPECT_EQ(_events[0].timestamp, 1000u) << "1000 ticks of 1000 ns";
    EXPECT_EQ(_events[1].sensorType, 31u);
    EXPECT_EQ(payloadAt<std::uint32_t>(_events[1], 0), 0u) << "accepted without a payload";
    // Bit 0x80 of the chip id is taken off before decoding and comes back as the top bit of the
    // sensor type.
    EXPECT_EQ(_events[2].sensorType, 32u | 0x80000000u) << "the wake-up form decodes too";
    EXPECT_EQ(payloadAt<std::int32_t>(_events[2], 0), -1);
    EXPECT_EQ(payloadAt<std::int32_t>(_events[2], 4), 2);
    EXPECT_TRUE(_log.contains("Unexpected data frame received for sensor id 41. Ignored."));
    // The frame is not dropped: the caller gets an event whose type is all ones and must be ready
    // for it.
    EXPECT_EQ(_events[3].sensorType, 0xFFFFFFFFu) << "chip id 26 has no sensor type";
    EXPECT_EQ(_events[3].status, 1u);
}

TEST_F(DriverEventsTest, DirectReadsDecodeTheirAnswer)
{
    // The sample is set by chip id and asked for by sensor type: 33 on the chip is type 32 for the
    // caller.
    _chip->firmware().setSample(33, bytes({0xFF, 0xFF, 2, 0, 0, 0}));
    SensorEvent event{};
    ASSERT_EQ(_device.device.ops->get_sensor_data(&_device, 32u | 0x80000000u, &event),
              DRIVER_SUCCESS)
        << _log.text();
    EXPECT_EQ(event.status, 3u);
    EXPECT_EQ(event.sensorType, 32u | 0x80000000u);
    EXPECT_EQ(payloadAt<std::int32_t>(event, 0), -1);
    EXPECT_TRUE(_events.empty()) << "a direct read goes to the caller";

    // The answer is 66 bytes and an event holds 64, so 66 - 64 = 2 are dropped and the read still
    // succeeds.
    _chip->firmware().setSample(56, std::string(66, '\x11'));
    ASSERT_EQ(_device.device.ops->get_sensor_data(&_device, 49, &event), DRIVER_SUCCESS);
    EXPECT_TRUE(_log.contains("Response from command longer than expected. Dropping 2 bytes"));
    // The last byte of the payload is filled, so the cut is made at the end and not earlier.
    EXPECT_EQ(event.payload[63], 0x11);
}

TEST_F(DriverEventsTest, TheDrainNeverStallsOnItsMirror)
{
    const std::string accelerometer =
        HubFake::dataFrame(1, 0, 0, 5, bytes({0x00, 0x08, 0, 0, 0, 0}), 1);
    // Shrinks the mirror by hand to room for one packet of 14 bytes and 6 more.
    chip()->fifos[1].mirrorSize = 20;
    ASSERT_EQ(poll(kQuaternionFirst), DRIVER_SUCCESS);
    EXPECT_EQ(kept(), 14u);
    // The kept 14 bytes leave 20 - 14 = 6, less than a packet. The driver gives up the unfinished
    // frame and reads the new packet in the same poll, as waiting for room would block every later
    // drain.
    ASSERT_EQ(poll(accelerometer), DRIVER_SUCCESS) << "room for 6 bytes only";
    EXPECT_TRUE(_log.contains("Resetting buffer."));
    ASSERT_EQ(_events.size(), 1u) << "the mirror was emptied, then read";
    EXPECT_EQ(_events[0].sensorType, 1u);

    // One byte short of a packet. Emptying the mirror cannot help here, so the poll reports a size
    // error.
    chip()->maxReadSize = 13;
    _adapter.clearTransfers();
    EXPECT_EQ(poll(accelerometer), DRIVER_ERROR_SIZE);
    EXPECT_TRUE(readSizesOf(120).empty()) << "no read below one packet";
}

// Checks the same recovery with mirrors sized by the driver itself from its host buffer, including
// one that cannot hold even a single packet.
TEST_F(DriverEventsTest, AMirrorWithoutRoomForAPacketIsEmptiedAndRead)
{
    const std::string accelerometer =
        HubFake::dataFrame(1, 0, 0, 5, bytes({0x00, 0x08, 0, 0, 0, 0}), 1);
    // A payload of 26 bytes takes three packets: 6 in the first and 10 in each of the other two.
    const std::string threePackets = HubFake::dataFrame(36, 0, 0, 5, std::string(26, '\x01'), 3);
    struct Case
    {
        const char* what;
        std::uint32_t buffer; // the host buffer, halved into the two mirrors
        std::string before;   // bytes an earlier drain left in the mirror
        std::vector<std::uint32_t> types;
        std::uint32_t kept;
    };
    // In the first row 13 bytes fill the mirror, it is emptied, and the last one of the 14 is kept
    // without any event. In the second the mirror holds two of three packets, 28 of 28 bytes; they
    // are dropped and the new packet decodes.
    const Case cases[] = {
        {"a 26-byte buffer: 13 bytes a mirror", 26, "", {}, 1},
        {"a 56-byte buffer with its mirror full", 56, threePackets.substr(0, 28), {1}, 0},
    };
    for (const Case& c : cases)
    {
        chip()->bufferSize = c.buffer;
        // The mirror sizes are worked out here, so a new bufferSize takes effect only after this
        // call.
        ASSERT_EQ(kx51xx_read_fifo_config(chip()), DRIVER_SUCCESS) << c.what;
        ASSERT_EQ(chip()->fifos[1].mirrorSize, c.buffer / 2) << c.what;
        // Guards the copy below, which writes straight into the mirror.
        ASSERT_LE(c.before.size(), c.buffer / 2) << c.what;
        std::memcpy(chip()->fifos[1].mirror, c.before.data(), c.before.size());
        // Must match the bytes just copied, as the drain appends behind fill. It also discards
        // what the row before left.
        chip()->fifos[1].fill = static_cast<std::uint32_t>(c.before.size());
        _log.clear();
        _events.clear();
        _adapter.clearTransfers();
        ASSERT_EQ(poll(accelerometer), DRIVER_SUCCESS) << c.what << "\n" << _log.text();
        EXPECT_TRUE(_log.contains("FIFO miror remaining size below < PACKET_SIZE. Something bad "
                                  "happen. Resetting buffer."))
            << c.what << "\n"
            << _log.text();
        const auto sizes = readSizesOf(KX51XX_REG_FIFO_DATA);
        // The reads may be split, but together they must take exactly the one packet that was
        // pushed, with nothing left in the chip or read beyond it.
        EXPECT_EQ(std::accumulate(sizes.begin(), sizes.end(), std::size_t(0)), accelerometer.size())
            << c.what;
        std::vector<std::uint32_t> types;
        for (const SensorEvent& e : _events)
            types.push_back(e.sensorType);
        EXPECT_EQ(types, c.types) << c.what;
        EXPECT_EQ(kept(), c.kept) << c.what;
    }
}
