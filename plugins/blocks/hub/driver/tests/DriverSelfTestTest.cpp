// The chip's self-test against the fake's counter and motion sensor: the
// oscillator, the shift table, sampling averages and the pass criteria.
#include "HubTest/DriverFixture.h"

#include "Hub/driver_status.h"

#include "BlockTest/OracleTable.h"

#include <Poco/NumberParser.h>

using HubDriverTest::DriverFixture;
using Sample = HubFake::FakeMotionSensor::Sample;

namespace
{

class DriverSelfTestTest : public DriverFixture
{
protected:
    int32_t selfTest(std::uint32_t sensor)
    {
        return _device.device.ops->self_test(&_device, sensor);
    }
    // Regular and self-test responses of accelerometer and gyroscope, the
    // same on every axis.
    void respond(std::int16_t accel, std::int16_t accelTest, std::int16_t gyro,
                 std::int16_t gyroTest)
    {
        _chip->motionSensor().setRegularSamples({Sample{accel, accel, accel, gyro, gyro, gyro}});
        _chip->motionSensor().setSelfTestSamples(
            {Sample{accelTest, accelTest, accelTest, gyroTest, gyroTest, gyroTest}});
    }
};

} // namespace

TEST_F(DriverSelfTestTest, TheOscillatorRunsAt32768HzWithinFivePercent)
{
    struct Case
    {
        std::uint32_t first;
        std::uint32_t hz;
        int status;
    };
    const Case cases[] = {
        {0x8000, 32768, DRIVER_SUCCESS},
        {0, 31130, DRIVER_ERROR_UNSPECIFIED},
        {0, 31131, DRIVER_SUCCESS},
        {0, 34405, DRIVER_SUCCESS},
        {0, 34406, DRIVER_ERROR_UNSPECIFIED},
        {0xFFFFC000, 32767, DRIVER_SUCCESS}, // wraps: 0x3FFF - 0xFFFFC000 - 1 = 32766
    };
    for (const Case& c : cases)
    {
        _chip->setCounter(c.first, c.hz, _time.now());
        _log.clear();
        EXPECT_EQ(selfTest(0), c.status) << c.first << " at " << c.hz;
    }
    EXPECT_TRUE(_log.contains("Measured oscillator frequency: 32766 Hz")) << _log.text();
}

TEST_F(DriverSelfTestTest, ShiftsFollowTheTable)
{
    for (const auto& row :
         BlockTest::readCsvRows(HUB_SOURCE_DIR "/driver/tests/selftest_table.csv"))
        EXPECT_EQ(
            kx51xx_shift_for_code(static_cast<std::uint8_t>(Poco::NumberParser::parse(row.at(0)))),
            Poco::NumberParser::parseUnsigned(row.at(1)))
            << "code " << row.at(0);
}

TEST_F(DriverSelfTestTest, AveragesTruncateTowardZero)
{
    std::vector<Sample> samples(200, Sample{0, 0, 0, 0, 0, 0});
    samples[0] = Sample{-1999, 399, 0, 0, 0, 0};
    _chip->motionSensor().setRegularSamples(samples);
    std::int32_t accel[3];
    std::int32_t gyro[3];
    ASSERT_EQ(kx51xx_sample_averages(chip(), 0, accel, gyro), DRIVER_SUCCESS);
    EXPECT_EQ(accel[0], -9000);
    EXPECT_EQ(accel[1], 1000);

    _chip->motionSensor().setSamplesPerRound(0);
    const long long before = slept();
    EXPECT_EQ(kx51xx_sample_averages(chip(), 0, accel, gyro), DRIVER_ERROR_UNSPECIFIED);
    EXPECT_EQ(accel[0], 0);
    EXPECT_GE(slept() - before, 4000) << "400 rounds of 10 ms";
}

TEST_F(DriverSelfTestTest, TheImuPassesOnlyWithinItsCriteria)
{
    using Codes = std::array<std::uint8_t, 3>;
    struct Case
    {
        const char* what;
        Codes accelCodes;
        std::int16_t accelShift; // self-test response minus regular, raw counts
        std::int16_t gyroRegular;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"ratio 1000", {1, 1, 1}, 2620, 0, DRIVER_SUCCESS, "self_test accel criteria A result - 0"},
        {"ratio 500",
         {1, 1, 1},
         1310,
         0,
         DRIVER_ERROR_UNSPECIFIED,
         "self_test accel criteria A result - -1"},
        {"one code missing: criterion B for all",
         {1, 0, 1},
         5000,
         0,
         DRIVER_SUCCESS,
         "self_test accel criteria B result - 0"},
        {"criterion B fails where A would pass",
         {0, 1, 1},
         2620,
         0,
         DRIVER_ERROR_UNSPECIFIED,
         "self_test accel criteria B result - -1"},
        {"a regular gyro at the limit",
         {1, 1, 1},
         2620,
         2621,
         DRIVER_SUCCESS,
         "self_test gyro criteria C result - 0"},
        {"a regular gyro beyond it",
         {1, 1, 1},
         2620,
         2622,
         DRIVER_ERROR_UNSPECIFIED,
         "self_test gyro criteria C result - -1"},
    };
    for (const Case& c : cases)
    {
        _chip->motionSensor().setShiftCodes(c.accelCodes, {1, 1, 1});
        respond(0, c.accelShift, c.gyroRegular, static_cast<std::int16_t>(c.gyroRegular + 2620));
        _chip->setReg(0, 2, 0x0D);
        _log.clear();
        EXPECT_EQ(selfTest(1), c.status) << c.what << "\n" << _log.text();
        EXPECT_TRUE(_log.contains(c.line)) << c.what << "\n" << _log.text();
        EXPECT_EQ(_chip->reg(0, 2) & 0x0C, 0) << "the M0 stopped";
        EXPECT_TRUE(_log.contains("Self Tests KX51xx sensor SENSOR_ACCELEROMETER "));
    }
    EXPECT_EQ(_chip->motionSensor().reg(27), 0xE0) << "the last run was the self-test run";
}

TEST_F(DriverSelfTestTest, OtherSensorsAreNotTested)
{
    for (std::uint32_t sensor : {2u, 1u | 0x80000000u, 7u})
    {
        _adapter.clearTransfers();
        EXPECT_EQ(selfTest(sensor), DRIVER_ERROR_NOT_IMPLEMENTED) << sensor;
        EXPECT_TRUE(_adapter.transfers().empty()) << sensor;
    }
}
