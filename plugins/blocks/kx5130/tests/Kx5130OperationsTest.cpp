// The KX5130's sensor operations as its firmware receives them: periods by
// firmware version, fixed-point bias and matrix, the step counter's reset,
// the configuration commands and their answers.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"
#include "HubFake/Packets.h"

#include "DeviceIOTest/Bytes.h"

using DeviceIOTest::bytes;
using Kx5130Test::Kx5130Fixture;

namespace
{

constexpr std::uint32_t kStepCounter = 19;
constexpr std::uint32_t kPpg = 39; // chip index 32

class Kx5130OperationsTest : public Kx5130Fixture
{
protected:
    void SetUp() override
    {
        boot();
        _adapter.clearTransfers();
    }
    const device_ops& ops() const { return *_device.device.ops; }
    const HubFake::FakeFirmware::Command& last() const
    {
        return _chip->firmware().commands().back();
    }
    std::size_t sent() const { return _chip->firmware().commands().size(); }
    void useFirmware(int major)
    {
        _chip->firmware().setVersion(major, 0, 0, "");
        ASSERT_EQ(ops().get_fw_info(&_device, &_device.fwInfo), DRIVER_SUCCESS);
    }
};

std::string words(std::initializer_list<std::int32_t> values)
{
    std::string out;
    for (std::int32_t v : values)
        out += HubFake::u32le(static_cast<std::uint32_t>(v));
    return out;
}

} // namespace

TEST_F(Kx5130OperationsTest, PeriodsGoInTheUnitOfTheFirmware)
{
    struct Case
    {
        int major;
        std::uint32_t period;
        std::uint32_t sentValue;
    };
    const Case cases[] = {{5, 20000, 20000}, {4, 20000, 20}, {6, 1500, 1500}, {4, 1500, 1}};
    for (const Case& c : cases)
    {
        useFirmware(c.major);
        ASSERT_EQ(ops().set_sensor_period_us(&_device, 1, c.period), DRIVER_SUCCESS);
        EXPECT_EQ(last().command, 5);
        EXPECT_EQ(last().chipId, 1);
        EXPECT_EQ(last().payload.substr(0, 4), words({static_cast<std::int32_t>(c.sentValue)}))
            << c.major << ": " << c.period;
    }
}

TEST_F(Kx5130OperationsTest, BiasAndMatrixRoundHalfAwayFromZero)
{
    struct Case
    {
        float bias[3];
        std::array<std::int32_t, 3> sent;
    };
    const Case cases[] = {
        {{0.5f, -0.5f, 1.0f}, {32768, -32768, 65536}},
        {{1.5f / 65536, -1.5f / 65536, 0.4f / 65536}, {2, -2, 0}},
    };
    for (const Case& c : cases)
    {
        ASSERT_EQ(ops().set_sensor_bias(&_device, kPpg, c.bias), DRIVER_SUCCESS);
        EXPECT_EQ(last().command, 8);
        EXPECT_EQ(_chip->firmware().bias(32), c.sent);
    }
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(ops().set_sensor_mounting_matrix(&_device, 2, identity), DRIVER_SUCCESS);
    EXPECT_EQ(last().command, 10);
    const std::int32_t one = 1073741824;
    EXPECT_EQ(last().payload.substr(0, 36), words({one, 0, 0, 0, one, 0, 0, 0, one}));
}

TEST_F(Kx5130OperationsTest, SettingsGoAsCommand17OrTheStepCounterReset)
{
    struct Case
    {
        const char* what;
        std::uint32_t sensor;
        std::int32_t setting;
        std::string value;
        int status;
        int command; // -1: nothing sent
        std::uint8_t chipId;
        std::string payload;
    };
    const Case cases[] = {
        {"reset of the step counter", kStepCounter, 6, "", DRIVER_SUCCESS, 15, 19, ""},
        {"reset of another sensor", 1, 6, "", DRIVER_SUCCESS, 17, 1, bytes({0, 6, 0, 0})},
        {"a setting above 127", kPpg, 129, bytes({0x12, 0x34}), DRIVER_SUCCESS, 17, 32,
         bytes({0, 1, 0, 2, 0x12, 0x34})},
        {"the wake-up form", 0x80000001u, 5, bytes({7, 0, 0, 0}), DRIVER_SUCCESS, 17, 0x81,
         bytes({0, 5, 0, 4, 7, 0, 0, 0})},
        {"61 bytes", 1, 0, std::string(61, 'x'), DRIVER_ERROR_SIZE, -1, 0, ""},
        // Never sent to index 255, which would reach every sensor.
        {"type 62", 62, 0, bytes({1}), DRIVER_ERROR_BAD_ARGUMENT, -1, 0, ""},
        {"a type the map lacks", 27, 6, "", DRIVER_ERROR_BAD_ARGUMENT, -1, 0, ""},
    };
    for (const Case& c : cases)
    {
        const std::size_t before = sent();
        EXPECT_EQ(ops().set_sensor_config(&_device, c.sensor, c.setting, c.value.data(),
                                          static_cast<std::uint16_t>(c.value.size())),
                  c.status)
            << c.what;
        if (c.command < 0)
        {
            EXPECT_EQ(sent(), before) << c.what;
            continue;
        }
        ASSERT_EQ(sent(), before + 1) << c.what;
        EXPECT_EQ(last().command, c.command) << c.what;
        EXPECT_EQ(last().chipId, c.chipId) << c.what;
        EXPECT_EQ(last().payload.substr(0, c.payload.size()), c.payload) << c.what;
    }
}

TEST_F(Kx5130OperationsTest, ConfigurationsReadBackOnlyWhatTheAnswerCarries)
{
    const std::string three = bytes({0xA1, 0xA2, 0xA3});
    ASSERT_EQ(ops().set_sensor_config(&_device, kPpg, 0, three.data(), 3), DRIVER_SUCCESS);
    ASSERT_EQ(ops().write_register_block(&_device, kPpg, 0x0123,
                                         reinterpret_cast<const std::uint8_t*>(three.data()), 3),
              DRIVER_SUCCESS);
    EXPECT_EQ(last().payload.substr(0, 7), bytes({0, 0x23, 0x01, 3, 0xA1, 0xA2, 0xA3}))
        << "the raw setting goes as it is";

    struct Case
    {
        const char* what;
        bool raw;
        std::uint32_t sensor;
        std::int32_t setting;
        std::uint16_t size;
        int result;
        std::string read; // the buffer's start afterwards
    };
    const Case cases[] = {
        {"the setting", false, kPpg, 0, 8, 3, three + "\xEE"},
        {"a two-byte buffer", false, kPpg, 0, 2, 2, three.substr(0, 2) + "\xEE"},
        {"a one-byte buffer", false, kPpg, 0, 1, DRIVER_ERROR_SIZE, "\xEE"},
        {"the raw setting", true, kPpg, 0x0123, 8, 3, three + "\xEE"},
        {"more than 60 raw bytes", true, kPpg, 0x0123, 61, DRIVER_ERROR_SIZE, "\xEE"},
        {"a raw setting never written", true, kPpg, 0x0124, 8, 0, "\xEE"},
    };
    for (const Case& c : cases)
    {
        std::uint8_t buffer[64];
        std::memset(buffer, 0xEE, sizeof buffer);
        const std::size_t before = sent();
        const std::int32_t result =
            c.raw ? ops().read_register_block(&_device, c.sensor,
                                              static_cast<std::uint16_t>(c.setting), buffer, c.size)
                  : ops().get_sensor_config(&_device, c.sensor, c.setting, buffer, c.size);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer), c.read.size()), c.read)
            << c.what << ": only the answered bytes are copied";
        EXPECT_EQ(sent(), before + (c.result < 0 ? 0 : 1)) << c.what;
    }

    // An unknown sensor's raw setting goes to index 255.
    ASSERT_EQ(ops().write_register_block(&_device, 62, 1,
                                         reinterpret_cast<const std::uint8_t*>(three.data()), 1),
              DRIVER_SUCCESS);
    EXPECT_EQ(last().chipId, 0xFF & ~HubFake::kCommandFlag);
}

TEST_F(Kx5130OperationsTest, SensorCommandsReachTheMappedIndex)
{
    _chip->firmware().setPing(32, 1);
    EXPECT_EQ(ops().ping_sensor(&_device, kPpg), DRIVER_SUCCESS);
    EXPECT_EQ(ops().ping_sensor(&_device, 40), DRIVER_ERROR_UNSPECIFIED) << "index 36 answers 0";
    ASSERT_EQ(ops().enable_sensor(&_device, kPpg, 1), DRIVER_SUCCESS);
    EXPECT_TRUE(_chip->firmware().isEnabled(32));
    ASSERT_EQ(ops().enable_sensor(&_device, kPpg, 0), DRIVER_SUCCESS);
    EXPECT_FALSE(_chip->firmware().isEnabled(32));
    ASSERT_EQ(ops().set_system_flag(&_device, 5), DRIVER_SUCCESS);
    EXPECT_EQ(_chip->firmware().systemFlag(), 1);
    ASSERT_EQ(ops().set_sensor_timeout(&_device, 56, 700), DRIVER_SUCCESS);
    EXPECT_EQ(_chip->firmware().timeout(63), 700u) << "type 56 is index 63";
    ASSERT_EQ(ops().flush_sensor(&_device, 59), DRIVER_SUCCESS);
    EXPECT_EQ(last().command, 4);
    EXPECT_EQ(last().chipId, 48);

    const std::size_t before = sent();
    for (std::uint32_t type : {62u, 63u, 27u, 38u})
    {
        EXPECT_EQ(ops().enable_sensor(&_device, type, 1), DRIVER_ERROR_BAD_ARGUMENT) << type;
        EXPECT_EQ(ops().ping_sensor(&_device, type), DRIVER_ERROR_BAD_ARGUMENT) << type;
    }
    EXPECT_EQ(sent(), before);
}

TEST_F(Kx5130OperationsTest, TheLastSampleIsDecodedLikeAnEvent)
{
    _device.clock = 1000;
    _chip->firmware().setNanosecondsPerTick(1000);
    _chip->firmware().setSample(32, HubFake::u32le(123456) + bytes({0xFF}));
    _time.advance(7);
    SensorEvent event{};
    ASSERT_EQ(ops().get_sensor_data(&_device, kPpg, &event), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(event.sensorType, static_cast<std::int32_t>(kPpg));
    EXPECT_EQ(event.status, 3);
    EXPECT_EQ(HubDriverTest::payloadAt<std::uint32_t>(event, 0), 123456u);
    EXPECT_EQ(event.payload[4], 0xFF);
    EXPECT_GT(event.timestamp, 0u);
}
