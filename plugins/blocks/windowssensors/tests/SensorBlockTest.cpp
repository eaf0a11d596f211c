// Rows and properties of the system sensor block on fake sensors.
#include "SensorBlockFixture.h"

#include "WindowsSensor/IioDevice.h"

#include <fstream>

namespace SensorBlockTest
{
namespace
{

// Uses the fixture's default, a service without a thread, so the tests decide when reports arrive.
class SensorBlockTest : public SensorBlockFixture
{
};

TEST_F(SensorBlockTest, EachSensorTypeSendsItsRowWithTheReportTime)
{
    struct RowCase
    {
        const char* what;
        Files files;
        std::vector<double> row;
    };
    // Channels without a file read as 0, so each case needs only the files that matter. The
    // compass gives just its accuracy, 3, which lands in the fifth column. The quaternion 0 0 0 1
    // means no rotation: the row starts with the nine elements of the identity matrix, followed by
    // the quaternion itself and a final 0.
    const std::vector<RowCase> cases = {
        {"accelerometer, the last column its event flags", sAccelerometer, {1, 2, 3, 0}},
        {"gyrometer", {{"name", "anglvel_3d"}, {"in_anglvel_x_raw", "0"}}, {0, 0, 0}},
        {"compass", {{"name", "magn_3d"}, {"in_magn_accuracy_raw", "3"}}, {0, 0, 0, 0, 3}},
        {"inclinometer", {{"name", "incli_3d"}, {"in_incli_y_raw", "45"}}, {0, 45, 0, 0}},
        {"device orientation",
         {{"name", "dev_rotation"}, {"in_rot_quaternion_raw", "0 0 0 1"}},
         {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0}},
    };
    // The devices have to exist before the block is made, because the first block opens the
    // service and lists the sensors present then.
    for (std::size_t i = 0; i < cases.size(); ++i)
        sysfs.iioDevice("iio:device" + std::to_string(i), cases[i].files);
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        // The choices count from 1 while the sensors count from 0, so case 0 is chosen as "1".
        block.set("id", std::to_string(i + 1));
        reportAndPass();
        const CvxMatrixXd row = Eigen::Map<const Eigen::RowVectorXd>(
            cases[i].row.data(), static_cast<Eigen::Index>(cases[i].row.size()));
        // The report time is no column of the expected row; it is compared on its own with the
        // test's clock.
        EXPECT_TRUE(BlockTest::isOutput(block.output("out"), row, seconds(), near()));
    }
}

TEST_F(SensorBlockTest, OnePassSendsTheNewestReportOnlyOnce)
{
    const auto device = sysfs.iioDevice("iio:device0", sAccelerometer);
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    block.set("id", "1");

    // The first of two reports before a single pass, still with x = 1. It must not reach the
    // output, neither as a row of its own nor through its time.
    ticks += 10000000;
    service->pollOnce();
    // The temporary stream closes at the end of the statement, so the new value is in the file
    // before the next poll reads it.
    std::ofstream(device / "in_accel_x_raw") << "7\n";
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), BlockTest::matrix(1, 4, {7, 2, 3, 0}),
                                    seconds(), near()));
    // Without a new report, a further pass must not send the last row again.
    harness->pass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
}

TEST_F(SensorBlockTest, ShakesSinceTheLastReportFillTheEventColumnOfEveryBlock)
{
    sysfs.iioDevice("iio:device0", sAccelerometer);
    BlockTest::TestedBlock& one = harness->create("FilterWindowsSensor", "one");
    BlockTest::TestedBlock& two = harness->create("FilterWindowsSensor", "two");
    one.set("id", "1");
    two.set("id", "1");
    const WindowsSensor::PropertyValues noData;
    // The shake is handed straight to the handler of the first sensor, without going through the
    // service. It arrives before any report, so it has to be kept until the next one.
    WindowsSensorManager::instance().getHandler(0)->onEvent(
        WindowsSensor::SENSOR_EVENT_ACCELEROMETER_SHAKE, &noData);
    reportAndPass();
    // Both blocks share one handler, and each must see the flag: the first to read it must not use
    // it up for the second.
    for (BlockTest::TestedBlock* block : {&one, &two})
        EXPECT_TRUE(BlockTest::isOutput(block->output("out"), BlockTest::matrix(1, 4, {1, 2, 3, 1}),
                                        seconds(), near()));
    // The flag belongs to one report only, so the column is back at 0 in the next.
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(one.output("out"), BlockTest::matrix(1, 4, {1, 2, 3, 0}),
                                    seconds(), near()));
}

TEST_F(SensorBlockTest, RowsFollowTheChosenSensorAndEnableData)
{
    sysfs.iioDevice("iio:device0", sAccelerometer);
    // The second sensor differs only in x, -1 instead of 1, which is enough to tell whose row was
    // sent.
    Files other = sAccelerometer;
    other["in_accel_x_raw"] = "-1";
    sysfs.iioDevice("iio:device1", other);
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    const CvxMatrixXd first = BlockTest::matrix(1, 4, {1, 2, 3, 0});
    const CvxMatrixXd second = BlockTest::matrix(1, 4, {-1, 2, 3, 0});

    block.set("id", "1");
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), first, seconds(), near()));
    // Only the new sensor's report is pending: one row, the second's.
    block.set("id", "2");
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), second, seconds(), near()));

    // With data disabled, a new report gives no output although the sensor stays chosen. Enabling
    // it again brings rows back without choosing the sensor anew.
    block.set("enableData", "0");
    reportAndPass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
    block.set("enableData", "1");
    reportAndPass();
    EXPECT_TRUE(BlockTest::isOutput(block.output("out"), second, seconds(), near()));
}

TEST_F(SensorBlockTest, NoSensorChosenLeavesNothingToRequest)
{
    // The sensor has a manufacturer, so the empty texts below show that nothing is taken from a
    // sensor that is present but not chosen.
    sysfs.iioDevice("iio:device0", sAccelerometer, {{"manufacturer", "Acme"}});
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    for (const char* command : {"readProperties", "requestCS", "requestRI"})
    {
        // Each command is checked twice: it is shown as not writable, and calling it anyway fails
        // with the matching message.
        EXPECT_FALSE(isWritable(block, command)) << command;
        BlockTest::expectFailure([&] { block.command(command); }, "No permission",
                                 std::string("Property '") + command + "' is not executable");
    }
    for (const char* text :
         {"manufacturer", "model", "serial", "friedlyName", "description", "type"})
        EXPECT_EQ(block.get(text), "") << text;
    reportAndPass();
    EXPECT_TRUE(BlockTest::isNoOutput(block.output("out")));
}

TEST_F(SensorBlockTest, ChosenSensorShowsAndAppliesItsSettings)
{
    Files files = sAccelerometer;
    files["label"] = "Lid";
    files["sampling_frequency"] = "50";
    files["sampling_frequency_available"] = "10 50 100";
    const auto device =
        sysfs.iioDevice("iio:device0", files, {{"manufacturer", "Acme"}, {"serial", "S1"}});
    sysfs.iioDevice("iio:device1", {{"name", "custom_hub"}, {"label", "CVX01"}});
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    block.set("id", "1");

    // Intervals are in milliseconds and come from rates in Hz: 50 Hz gives 1000 / 50 = 20, and the
    // highest available rate, 100 Hz, gives the minimum of 10. The label serves as both friendly
    // name and description, and the device's name as the model.
    const std::vector<std::pair<std::string, std::string>> shown = {
        {"manufacturer", "Acme"}, {"model", "accel_3d"},  {"serial", "S1"},
        {"friedlyName", "Lid"},   {"description", "Lid"}, {"type", "SENSOR_TYPE_ACCELEROMETER_3D"},
        {"effectiveRI", "20"},    {"minimumRI", "10"},    {"effectiveCS", "0"}};
    for (const auto& [property, text] : shown)
        EXPECT_EQ(block.get(property), text) << property;
    EXPECT_TRUE(isWritable(block, "effectiveRI"));
    EXPECT_TRUE(isWritable(block, "readProperties"));
    // No hysteresis file: no change sensitivity.
    EXPECT_FALSE(isWritable(block, "effectiveCS"));
    EXPECT_FALSE(isWritable(block, "requestCS"));

    // The lower limit is 0 rather than the sensor's minimum interval of 10; the upper one is the
    // largest 32-bit signed integer.
    BlockTest::expectFailure([&] { block.set("effectiveRI", "-1"); }, "Out of range",
                             "-1 does not fit in [0;2147483647], (step : 0)");
    // An interval of 100 ms is 1000 / 100 = 10 Hz, one of the available rates, so the file gets
    // exactly that and the block reads back the same interval.
    block.set("effectiveRI", "100");
    block.command("requestRI");
    EXPECT_EQ(WindowsSensor::IioDevice::readFile((device / "sampling_frequency").string()), "10");
    EXPECT_EQ(block.get("effectiveRI"), "100");

    // The device now runs at 25 Hz: a refresh shows it.
    std::ofstream(device / "sampling_frequency") << "25\n";
    // The rate was changed behind the block's back, so only reading the properties again can show
    // the new interval, 1000 / 25 = 40 ms.
    block.command("readProperties");
    EXPECT_EQ(block.get("effectiveRI"), "40");

    // A custom sensor has no change sensitivity and no settings file.
    block.set("id", "2");
    EXPECT_EQ(block.get("type"), "SENSOR_TYPE_CUSTOM");
    EXPECT_EQ(block.get("effectiveCS"), "0");
    EXPECT_FALSE(isWritable(block, "readProperties"));
}

TEST_F(SensorBlockTest, ChangeSensitivityIsReadAndWrittenThroughTheHysteresis)
{
    Files files = sAccelerometer;
    // The file holds the hysteresis in m/s² while the block shows multiples of standard gravity:
    // 0.980665 / 9.80665 = 0.1.
    files["in_accel_hysteresis"] = "0.980665";
    const auto device = sysfs.iioDevice("iio:device0", files);
    BlockTest::TestedBlock& block = harness->create("FilterWindowsSensor");
    block.set("id", "1");
    EXPECT_TRUE(isWritable(block, "effectiveCS"));
    EXPECT_NEAR(std::stod(block.get("effectiveCS")), 0.1, 1e-12);

    block.set("effectiveCS", "0.25");
    block.command("requestCS");
    // The way back multiplies: 0.25 * 9.80665 = 2.4516625. The tolerance is wider than for the
    // first read because the handler passes the value on as a float and it is then written as
    // text.
    EXPECT_NEAR(
        std::stod(*WindowsSensor::IioDevice::readFile((device / "in_accel_hysteresis").string())),
        2.4516625, 1e-6);
    EXPECT_NEAR(std::stod(block.get("effectiveCS")), 0.25, 1e-6);
}

} // namespace
} // namespace SensorBlockTest
