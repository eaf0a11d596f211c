// Data frames of the KX5130 into sensor events: the chip's own decoder, the
// sensor id map, time stamps, and the fake's streams with garbage and frames
// cut across FIFO reads.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"
#include "HubFake/Packets.h"

#include "DeviceIOTest/Bytes.h"

using DeviceIOTest::bytes;
using HubDriverTest::payloadAt;
using Kx5130Test::Kx5130Fixture;

namespace
{

class Kx5130EventsTest : public Kx5130Fixture
{
protected:
    explicit Kx5130EventsTest(HubFake::FakeKx5170::Bus bus = HubFake::FakeKx5170::Bus::Spi)
        : Kx5130Fixture(bus)
    {
    }
    void SetUp() override { boot(); }
    // Puts the bytes into FIFO 1 and polls once.
    void poll(const std::string& fifoBytes)
    {
        _chip->pushFifo(1, fifoBytes);
        ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS) << _log.text();
    }
    static std::string frame(std::uint8_t chipId, const std::string& payload,
                             std::uint32_t ticks = 0, int status = 0)
    {
        return HubFake::dataFrame(chipId, status, 0, ticks, payload,
                                  HubFake::dataPackets(chipId, HubFake::ChipVariant::Kx5130));
    }
    // A sensor of five-packet frames streams 20 frames in 200 ms, read two
    // packets at a time, the first frame after three bytes of garbage.
    void streamWithGarbageAndCutFrames();
};

class Kx5130I2cEventsTest : public Kx5130EventsTest
{
protected:
    Kx5130I2cEventsTest() : Kx5130EventsTest(HubFake::FakeKx5170::Bus::I2c) {}
};

// 0, 1, 2, ... as the payload of a frame.
std::string counting(std::size_t n)
{
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += static_cast<char>(i);
    return out;
}

} // namespace

TEST_F(Kx5130EventsTest, TheChipsOwnIdsDecodeByItsTable)
{
    struct Case
    {
        std::uint8_t chipId;
        std::string payload;
        std::uint32_t type;
        std::string event; // the event's payload bytes from 0
    };
    const std::string c = counting(66);
    const std::string zero4(4, '\0');
    const Case cases[] = {
        {31, bytes({0x83}), 26, bytes({0xFD, 0xFF, 0xFF, 0xFF})},
        {40, bytes({0x83}), 42, bytes({0xFD, 0xFF, 0xFF, 0xFF})},
        {40, bytes({0x7F}), 42, bytes({0x7F, 0, 0, 0})},
        {32, bytes({1, 2, 3, 4, 0x55, 9}), 39, bytes({1, 2, 3, 4, 0x55, 0})},
        {36, c, 40, bytes({0, 0, 2, 3, 4, 5, 6, 7, 8, 9, 0})},
        {38, c, 41, c.substr(0, 1) + std::string(3, '\0') + c.substr(4, 21) + bytes({0})},
        {39, c, 28, bytes({1, 0, 0, 0, 0})},
        {41, c, 43, c.substr(0, 44) + zero4},
        {42, c, 44, c.substr(0, 8) + zero4},
        {43, c, 45, c.substr(0, 16) + zero4},
        {44, c, 46, c.substr(0, 8) + zero4},
        {45, c, 47, bytes({1, 0, 0, 0, 0})},
        {48, c, 59, c.substr(0, 28) + zero4},
        {33, c, 0xFFFFFFFFu, c.substr(0, 64)}, // decoded, but without a sensor type
        {56, c, 49, c.substr(0, 64)},
        // The generic value of id 21 and the two bytes behind it.
        {21, bytes({0x80, 0x01, 0xAA, 0xBB}), 21, bytes({0, 0, 0x40, 0x40, 0xAA, 0xBB, 0})},
    };
    for (const Case& row : cases)
    {
        _events.clear();
        poll(frame(row.chipId, row.payload));
        ASSERT_EQ(_events.size(), 1u) << int(row.chipId) << "\n" << _log.text();
        const SensorEvent& event = _events[0];
        EXPECT_EQ(event.sensorType, row.type) << int(row.chipId);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(event.payload), row.event.size()),
                  row.event)
            << int(row.chipId);
    }
}

TEST_F(Kx5130EventsTest, TypesStatusesAndTimeStamps)
{
    _device.clock = 1000000;
    poll(frame(0x80 | 1, bytes({0, 8, 0, 0, 0, 0}), 5) + frame(49, "") + frame(50, "") +
         frame(1, "", 7, 1) + frame(26, ""));
    ASSERT_EQ(_events.size(), 2u) << _log.text();
    EXPECT_EQ(_events[0].sensorType, 1u | 0x80000000u) << "the wake-up flag";
    EXPECT_EQ(_events[0].timestamp, 5000u) << "5 ticks of 1 ms";
    EXPECT_FLOAT_EQ(payloadAt<float>(_events[0], 0), 1.0f);
    EXPECT_EQ(_events[1].status, 1u) << "frames of status 1 are passed on undecoded";
    EXPECT_EQ(_events[1].sensorType, 1u);
    EXPECT_EQ(_events[1].timestamp, 7000u);
    for (int id : {49, 50, 26})
        EXPECT_TRUE(_log.contains("Unexpected data frame received for sensor id " +
                                  std::to_string(id) + ". Ignored."))
            << id;
}

void Kx5130EventsTest::streamWithGarbageAndCutFrames()
{
    _chip->firmware().setNanosecondsPerTick(1000);
    _chip->firmware().setSample(41, counting(44));
    const std::uint8_t period[4] = {10, 0, 0, 0}; // milliseconds on firmware 3
    EXPECT_EQ(kx51xx_send_command(chip(), 41, 5, period, 4), DRIVER_SUCCESS);
    EXPECT_EQ(kx51xx_send_command(chip(), 41, 1, nullptr, 0), DRIVER_SUCCESS);
    _chip->setCountCap(1, 2); // at most two of the five packets per read
    _chip->garbleNextFrame(bytes({0x11, 0x22, 0x33}));
    for (int i = 0; i < 40; ++i)
    {
        _time.advance(5);
        EXPECT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS) << _log.text();
    }
    for (int i = 0; i < 100 && _chip->fifo(1).size() >= 14; ++i)
        EXPECT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS) << _log.text();
    // 20 frames in 200 ms; the last one's last three bytes stay in the chip
    // behind the garbage until another packet comes.
    EXPECT_EQ(_events.size(), 19u) << _log.text();
    std::uint64_t last = 0;
    for (const SensorEvent& event : _events)
    {
        EXPECT_EQ(event.sensorType, 43u);
        EXPECT_EQ(payloadAt<std::uint32_t>(event, 40), 0x2B2A2928u);
        EXPECT_GT(event.timestamp, last) << "in order, none twice";
        last = event.timestamp;
    }
    std::size_t bad = 0;
    for (const std::string& line : _log.lines())
        bad += line == "Bad header/footer in fifo packet, dropping one byte...";
    EXPECT_EQ(bad, 3u);
    EXPECT_FALSE(_log.contains("packet lost")) << _log.text();
}

TEST_F(Kx5130EventsTest, TheFakesStreamsSurviveGarbageAndCutFramesOnSpi)
{
    streamWithGarbageAndCutFrames();
}

TEST_F(Kx5130I2cEventsTest, TheFakesStreamsSurviveGarbageAndCutFramesOnI2c)
{
    streamWithGarbageAndCutFrames();
}
