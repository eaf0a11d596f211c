// Sensor events from the hub become sensor event records, by type family;
// values are worked out from the hub's fixed-point formats.
#include "HublineTestRig.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace HublineTest;

namespace
{

// Low byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The top byte needs no mask, as the
// unsigned shift leaves only eight bits.
std::string u32(std::uint32_t v)
{
    return bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
}

// Two's complement, low byte first: -2048 is 0xF800 and becomes 00 F8.
std::string i16(int v)
{
    return bytes({v & 0xFF, (v >> 8) & 0xFF});
}

// Status 0, the type, time stamp 1000, then the data.
std::string event(int type, const std::string& data)
{
    // The head takes six bytes, so the data starts at byte 6. Types that carry their own time in
    // the data must ignore the 1000 written here.
    return bytes({0, type}) + u32(1000) + data;
}

// One expected value at a byte offset into the record's payload. A double holds every kind used in
// the tables exactly, the 32-bit integers included.
struct Field
{
    int offset;
    char kind; // 'f' float, 'i' int32, 'b' byte, 'q' uint64
    double value;
};

struct EventCase
{
    const char* name;
    std::string payload;
    // The time expected in the record, which differs from the 1000 in the head for types with a
    // time of their own.
    std::uint64_t timestamp;
    // Only the offsets listed are checked; an empty list checks just type, status and time.
    std::vector<Field> fields;
};

// Polls one queued event and checks its record against the case.
void expectDecoded(const EventCase& c)
{
    SCOPED_TRACE(c.name);
    DriverRig rig;
    rig.hub.queueEvent(c.payload);
    ASSERT_EQ(0, DeviceHubline_poll(&rig.driver));
    // A failed assertion leaves only this helper, so the remaining rows still run. It must stop
    // here, because the record is read next.
    ASSERT_EQ(1u, rig.events.size()) << rig.log.text();
    const SensorEvent& e = rig.events[0];
    EXPECT_EQ(static_cast<std::uint8_t>(c.payload[1]), e.sensorType);
    EXPECT_EQ(0u, e.status);
    EXPECT_EQ(c.timestamp, e.timestamp);
    for (const auto& f : c.fields)
    {
        SCOPED_TRACE(f.offset);
        switch (f.kind)
        {
        case 'f':
            EXPECT_FLOAT_EQ(static_cast<float>(f.value), floatAt(e, f.offset));
            break;
        case 'i':
            EXPECT_EQ(static_cast<std::int32_t>(f.value), intAt(e, f.offset));
            break;
        case 'q':
        {
            std::uint64_t v;
            // Copied bytewise, so the offset need not be aligned for a 64-bit read.
            std::memcpy(&v, e.payload + f.offset, sizeof(v));
            EXPECT_EQ(static_cast<std::uint64_t>(f.value), v);
            break;
        }
        default:
            EXPECT_EQ(static_cast<int>(f.value), e.payload[f.offset]);
        }
    }
}

TEST(DeviceHublineEventTest, DecodingTable)
{
    // The value of one unit in Q16 and, below, in Q30. The expected values multiply the raw number
    // by the shift up to that format and then by this unit.
    const double q16 = std::ldexp(1.0, -16);
    const double q30 = std::ldexp(1.0, -30);
    // The first data byte is the length. The content counts from 1 to 64, so a copy that is
    // shifted or cut short shows at offset 0 or 63.
    std::string custom64 = bytes({64});
    for (int i = 0; i < 64; ++i)
        custom64 += static_cast<char>(i + 1);
    // The factors are the steps between formats: 32 from Q11 to Q16, 4096 from Q4, 1024 from Q6,
    // 512 from Q7, 256 from Q8. The temperature 384 gives 384 * 256 / 65536 = 1.5. The accuracy
    // lands at byte 24 for the sensor vectors, at 12 for orientation and at 20 for rotation
    // vectors.
    const std::vector<EventCase> cases = {
        // 0x0800 in Q11 is 65536 in Q16.
        {"accelerometer",
         event(1, i16(0x0800) + i16(-2048) + i16(1) + bytes({3})),
         1000,
         {{0, 'f', 0x0800 * 32 * q16},
          {4, 'f', -2048 * 32 * q16},
          {8, 'f', 32 * q16},
          {24, 'b', 3}}},
        {"gyroscope",
         event(4, i16(16) + i16(0) + i16(-16) + bytes({2})),
         1000,
         {{0, 'f', 16 * 4096 * q16}, {8, 'f', -16 * 4096 * q16}, {24, 'b', 2}}},
        {"magnetometer",
         event(2, i16(32) + i16(0) + i16(0) + bytes({1})),
         1000,
         {{0, 'f', 32 * 4096 * q16}, {24, 'b', 1}}},
        {"orientation: accuracy after the three floats",
         event(3, i16(64) + i16(0) + i16(0) + bytes({3})),
         1000,
         {{0, 'f', 64 * 1024 * q16}, {12, 'b', 3}, {24, 'b', 0}}},
        {"uncalibrated gyroscope",
         event(16, i16(16) + i16(0) + i16(0) + i16(0) + i16(0) + i16(32) + bytes({1})),
         1000,
         {{0, 'f', 1.0}, {20, 'f', 2.0}, {24, 'b', 1}}},
        {"temperature", event(7, i16(256 + 128)), 1000, {{0, 'f', 384 * 256 * q16}}},
        // 16384 in Q14 is 2^30 in Q30.
        {"game rotation vector",
         event(15, i16(16384) + i16(0) + i16(0) + i16(-8192) + bytes({2})),
         1000,
         {{0, 'f', 16384.0 * 65536 * q30}, {12, 'f', -8192.0 * 65536 * q30}, {20, 'b', 2}}},
        {"rotation vector with heading accuracy",
         event(11, i16(0) + i16(16384) + i16(0) + i16(0) + i16(128) + bytes({3})),
         1000,
         {{4, 'f', 1.0}, {16, 'f', 128 * 512 * q16}, {20, 'b', 3}}},
        {"raw values", event(31, i16(-5) + i16(7) + i16(0)), 1000, {{0, 'i', -5}, {4, 'i', 7}}},
        {"step counter time from bytes 10-13",
         event(19, u32(1234) + u32(777)),
         777,
         {{0, 'q', 1234}}},
        {"step detector time from bytes 6-9", event(18, u32(555)), 555, {{0, 'i', 1}}},
        {"high-rate gyroscope time 0", event(61, i16(1)), 0, {}},
        {"custom sensor of 64 bytes", event(49, custom64), 1000, {{0, 'b', 1}, {63, 'b', 64}}},
    };
    for (const auto& c : cases)
        expectDecoded(c);
}

// Each row checks two steps: the table that maps an id to its layout, and the decoder for that
// layout. The same byte 0xFE must give -2 for activity, which is signed, and 254 for wake on
// motion, which is not. Words such as 0x01020304 have four different bytes, so a wrong byte order
// shows.
TEST(DeviceHublineEventTest, EachSensorLayoutDecodesAsItsIdsDid)
{
    // The layouts the decoding table above leaves out, one id each, with the
    // layout the sensor-type table must give that id.
    const std::vector<std::pair<SensorLayout, EventCase>> cases = {
        {SENSOR_LAYOUT_WORD, {"light", event(5, u32(0x01020304)), 1000, {{0, 'i', 0x01020304}}}},
        {SENSOR_LAYOUT_RAW_TEMPERATURE,
         {"raw temperature", event(35, u32(0x01020304)), 1000, {{0, 'i', 0x01020304}}}},
        {SENSOR_LAYOUT_PROXIMITY, {"proximity", event(8, i16(-3)), 1000, {{0, 'i', -3}}}},
        {SENSOR_LAYOUT_ACTIVITY,
         {"activity: a signed byte, then the time",
          event(26, bytes({0xFE}) + u32(4321)),
          4321,
          {{0, 'i', -2}}}},
        {SENSOR_LAYOUT_WOM,
         {"wake on motion: an unsigned byte, then the time",
          event(57, bytes({0xFE}) + u32(4321)),
          4321,
          {{0, 'i', 254}}}},
        {SENSOR_LAYOUT_TRIGGER, {"significant motion", event(17, u32(555)), 555, {{0, 'i', 1}}}},
        {SENSOR_LAYOUT_GESTURE, {"glance gesture", event(23, u32(666)), 666, {{0, 'i', 0}}}},
        {SENSOR_LAYOUT_MOTION_GESTURE, {"shake", event(47, u32(666)), 666, {{0, 'i', 0}}}},
        {SENSOR_LAYOUT_SEDENTARY_REMIND,
         {"sedentary reminder", event(58, u32(666)), 666, {{0, 'i', 0}}}},
        {SENSOR_LAYOUT_RAW_VECTOR3,
         {"raw accelerometer",
          event(32, i16(-5) + i16(7) + i16(9)),
          1000,
          {{0, 'i', -5}, {4, 'i', 7}, {8, 'i', 9}}}},
        {SENSOR_LAYOUT_OIS_1,
         {"second OIS", event(66, i16(-5) + i16(7) + i16(9)), 1000, {{0, 'i', -5}, {8, 'i', 9}}}},
        {SENSOR_LAYOUT_ROTATION,
         {"geomagnetic rotation vector",
          event(20, i16(0) + i16(16384) + i16(0) + i16(0) + i16(128) + bytes({3})),
          1000,
          {{4, 'f', 1.0}, {16, 'f', 1.0}, {20, 'b', 3}}}},
        {SENSOR_LAYOUT_EIS,
         {"EIS: a two-byte accuracy behind six values",
          event(30, i16(0) + i16(0) + i16(0) + i16(0) + i16(0) + i16(0) + i16(0x0102)),
          1000,
          {{24, 'i', 0x0102}}}},
    };
    for (const auto& [layout, c] : cases)
    {
        // Checked apart from the decoding, so a failure tells whether the table or the decoder
        // changed.
        EXPECT_EQ(layout, sensor_type_layout(static_cast<std::uint8_t>(c.payload[1]))) << c.name;
        expectDecoded(c);
    }
}

TEST(DeviceHublineEventTest, CustomSensorLongerThan64IsRejected)
{
    DriverRig rig;
    // The length byte says 65, one more than the longest custom event that the decoding table
    // accepts.
    std::string data = bytes({65}) + std::string(64, 'x');
    rig.hub.queueEvent(event(50, data));
    // A good event right behind the rejected one shows that the decoder drops only the bad packet
    // and goes on with the next.
    rig.hub.queueEvent(event(1, i16(0) + i16(0) + i16(0) + bytes({0})));
    // One poll handles both packets and still returns 0; the rejection shows only in the log.
    ASSERT_EQ(0, DeviceHubline_poll(&rig.driver));
    ASSERT_EQ(1u, rig.events.size());
    EXPECT_EQ(1u, rig.events[0].sensorType);
    EXPECT_EQ(1, rig.count("DynProtocol: Unexpected packet received."));
}

TEST(DeviceHublineEventTest, ResponsesCarryDataAndBias)
{
    DriverRig rig;
    // Command 33: the event after the result byte.
    rig.hub.setDataEvent(event(1, i16(0x0800) + i16(0) + i16(0) + bytes({3})));
    SensorEvent data{};
    ASSERT_EQ(0, DeviceHubline_getSensorData(&rig.driver, 1, &data));
    EXPECT_EQ(1u, data.sensorType);
    // 0x0800 is 2048, which is 1.0 in Q11: a reply is decoded like a polled event.
    EXPECT_FLOAT_EQ(1.0f, floatAt(data, 0));
    EXPECT_EQ(3, data.payload[24]);
    // Command 36 type 3: the sensor byte selects the Q of the words.
    const float bias[3] = {0.5f, -1.0f, 0.0f};
    ASSERT_EQ(0, DeviceHubline_setSensorBias(&rig.driver, 1, bias));
    // 0.5 is 32768 in Q16, 1024 on the wire in the accelerometer's Q11.
    EXPECT_EQ(bytes({0x00, 0x04, 0x00, 0xF8, 0x00, 0x00}), rig.hub.getConfig(1, 3));
    // Filled with 9 so that a word left unwritten would show, above all the last, whose expected
    // value is 0.
    float read[3] = {9, 9, 9};
    // The result counts the bytes of the three floats handed out, not the six bytes on the wire.
    EXPECT_EQ(12, DeviceHubline_getSensorBias(&rig.driver, 1, read));
    EXPECT_FLOAT_EQ(0.5f, read[0]);
    EXPECT_FLOAT_EQ(-1.0f, read[1]);
    EXPECT_FLOAT_EQ(0.0f, read[2]);
    // A failed data reply leaves a zero record.
    rig.hub.setResult(33, -3);
    // A type no reply here would give, so the 0 below proves that the record was cleared and not
    // just left alone.
    data.sensorType = 77;
    // The hub's negative result is returned unchanged.
    EXPECT_EQ(-3, DeviceHubline_getSensorData(&rig.driver, 1, &data));
    EXPECT_EQ(0u, data.sensorType);
}

} // namespace
