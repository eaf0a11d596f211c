// Reports read from fake IIO devices, as each handler publishes them.
#include "SensorLayerFixture.h"

#include <cmath>
#include <fstream>

namespace SensorTest
{
namespace
{

using Files = std::map<std::string, std::string>;

// The files of one fake device and the values its handler must publish for them.
struct ReportCase
{
    const char* what;
    Files files;
    // Before the time, which comes last.
    std::vector<double> values;
    // The rotation case needs 1e-4, because its quaternion has four decimals: a matrix element
    // comes out as 2 * 0.7071 * 0.7071 = 0.99998 instead of 1.
    double tolerance;
};

class SensorReportTest : public SensorLayerFixture
{
};

TEST_F(SensorReportTest, EachTypePublishesItsListWithTheEngineTimeLast)
{
    // The units change on the way: m/s² to g (98 * 0.0980665 / 9.80665 = 0.98), rad/s to degrees
    // per second (a scale of 0.01745... is one degree), gauss to milligauss (500 * 0.001 = 0.5,
    // published as 500). An offset is added before scaling: (10 + 5) * 0.1 = 1.5. The quaternion
    // is read as x y z w but published with w first, followed by the 3x3 matrix row by row. A
    // missing accuracy gives 0, and a missing scale counts as 1: 19.6133 / 9.80665 = 2.
    const std::vector<ReportCase> cases = {
        {"accelerometer",
         {{"name", "accel_3d"},
          {"in_accel_x_raw", "10"},
          {"in_accel_y_raw", "-20"},
          {"in_accel_z_raw", "98"},
          {"in_accel_scale", "0.0980665"}},
         {0.1, -0.2, 0.98},
         1e-12},
        {"gyrometer",
         {{"name", "gyro_3d"},
          {"in_anglvel_x_raw", "1"},
          {"in_anglvel_y_raw", "-2"},
          {"in_anglvel_z_raw", "0"},
          {"in_anglvel_scale", "0.017453292519943295"}},
         {1.0, -2.0, 0.0},
         1e-12},
        {"compass without accuracy",
         {{"name", "magn_3d"},
          {"in_rot_from_north_magnetic_tilt_comp_raw", "900"},
          {"in_rot_scale", "0.1"},
          {"in_magn_x_raw", "500"},
          {"in_magn_y_raw", "-250"},
          {"in_magn_z_raw", "1000"},
          {"in_magn_scale", "0.001"}},
         {90, 500, -250, 1000, 0},
         1e-9},
        {"inclinometer",
         {{"name", "incli_3d"},
          {"in_incli_x_raw", "10"},
          {"in_incli_y_raw", "-20"},
          {"in_incli_z_raw", "30"},
          {"in_incli_offset", "5"},
          {"in_incli_scale", "0.1"},
          {"in_incli_accuracy_raw", "2"}},
         {1.5, -1.5, 3.5, 2},
         1e-12},
        {"device orientation, a quarter turn about z",
         {{"name", "dev_rotation"},
          {"in_rot_quaternion_raw", "0 0 7071 7071"},
          {"in_rot_quaternion_scale", "0.0001"}},
         {0.7071, 0, 0, 0.7071, 0, -1, 0, 1, 0, 0, 0, 0, 1, 0},
         1e-4},
        {"a field without its file is 0",
         {{"name", "accel_3d"}, {"in_accel_x_raw", "19.6133"}, {"in_accel_z_raw", "<dir>"}},
         {2, 0, 0},
         1e-12},
    };
    for (const ReportCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every case reuses the folder iio:device0, so files left from the case before would show
        // up as extra fields.
        std::filesystem::remove_all(sysfs.root() + "/sys");
        sysfs.iioDevice("iio:device0", c.files);
        client.reports.clear();
        attachFirst();
        service->pollOnce();

        ASSERT_EQ(client.reports.size(), 1u);
        const std::vector<double>& report = client.reports.front();
        // One more than the case lists, for the time at the end.
        ASSERT_EQ(report.size(), c.values.size() + 1);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(report[i], c.values[i], c.tolerance) << "value " << i;
        // Compared exactly: the fixture's clock stands still, and a whole number of this size fits
        // a double without rounding.
        EXPECT_EQ(report.back(), sClockSeconds);
        // attachFirst() replaces the service and the sensor before the handler. Dropping the
        // handler here keeps it from outliving the sensor it was attached to.
        handler.reset();
    }
}

TEST_F(SensorReportTest, CustomSensorsDecodeSignedValuesAndTheirCounter)
{
    struct CustomCase
    {
        const char* what;
        std::string label;
        Files values;
        std::vector<double> expected;
    };
    // Values are signed 16-bit: 65535 is -1, 40000 is 40000 - 65536 = -25536, and 32768 is -32768.
    // The counter is in milliseconds and published in seconds, 500 as 0.5. The label decides the
    // layout: with "CVX02" the fourth value is the counter, while with "Weather" it is an ordinary
    // 500 and the tenth is the counter. Fields without a file are 0.
    const std::vector<CustomCase> cases = {
        {"three values",
         "CVX02",
         {{"in_custom_value1_raw", "1"},
          {"in_custom_value2_raw", "65535"},
          {"in_custom_value3_raw", "40000"},
          {"in_custom_value4_raw", "500"}},
         {1, -1, -25536, 0.5}},
        {"nine values",
         "Weather",
         {{"in_custom_value1_raw", "1"},
          {"in_custom_value4_raw", "500"},
          {"in_custom_value9_raw", "32768"},
          {"in_custom_value10_raw", "1500"}},
         {1, 0, 0, 500, 0, 0, 0, 0, -32768, 1.5}},
    };
    for (const CustomCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Files files = c.values;
        files["name"] = "custom_hub";
        files["label"] = c.label;
        std::filesystem::remove_all(sysfs.root() + "/sys");
        sysfs.iioDevice("iio:device0", files);
        client.reports.clear();
        attachFirst();
        service->pollOnce();
        ASSERT_EQ(client.reports.size(), 1u);
        // The whole report is compared, so the counter is its last value and no engine time
        // follows it.
        EXPECT_EQ(client.reports.front(), c.expected);
        handler.reset();
    }
}

TEST_F(SensorReportTest, CustomCounterWrapsAfter65535Milliseconds)
{
    const auto device = sysfs.iioDevice(
        "iio:device0",
        {{"name", "custom_hub"}, {"label", "CVX01"}, {"in_custom_value4_raw", "65000"}});
    // Attached once for both polls, because the handler has to remember the previous counter to
    // notice a wrap.
    attachFirst();
    service->pollOnce();
    // The temporary stream closes at the end of this statement, so the new value is in the file
    // before the next poll reads it.
    std::ofstream(device / "in_custom_value4_raw") << "200\n";
    service->pollOnce();

    ASSERT_EQ(client.reports.size(), 2u);
    EXPECT_DOUBLE_EQ(client.reports[0].back(), 65.0);
    // The counter fell from 65000 to 200, which counts as one wrap of 65535: 65535 + 200 = 65735
    // ms. A wrap of 65536 would give 65.736.
    EXPECT_DOUBLE_EQ(client.reports[1].back(), 65.735);
}

TEST_F(SensorReportTest, UnsupportedTypesAreDescribedButPublishNothing)
{
    sysfs.iioDevice("iio:device0", {{"name", "bmp280"}, {"in_pressure_raw", "1013"}});
    // attachFirst() falls back on the plain SensorHandler when no creator is registered for the
    // type. It still keeps the texts, but turns no data into reports.
    SensorHandler& generic = attachFirst();
    service->pollOnce();
    EXPECT_TRUE(client.reports.empty());
    EXPECT_EQ(generic.getSensorTypeName(), "SENSOR_TYPE_UNKNOWN");
    ASSERT_NE(generic.getStringProperty(SENSOR_PROPERTY_MODEL), nullptr);
    EXPECT_EQ(*generic.getStringProperty(SENSOR_PROPERTY_MODEL), "bmp280");
}

} // namespace
} // namespace SensorTest
