// Handlers on fake IIO devices: their clients, properties, and the service's
// arrivals and access checks.
#include "SensorLayerFixture.h"

#include <fstream>

namespace SensorTest
{
namespace
{

// The x axis reads 10 * 0.0980665 = 0.980665 m/s², which is 0.1 g. The y and z files are left out.
const std::map<std::string, std::string> sAccelerometer = {
    {"name", "accel_3d"}, {"in_accel_x_raw", "10"}, {"in_accel_scale", "0.0980665"}};

std::string fileText(const std::filesystem::path& file)
{
    return IioDevice::readFile(file.string()).value_or("<none>");
}

class SensorHandlerTest : public SensorLayerFixture
{
};

TEST_F(SensorHandlerTest, DataEventsFollowTheClients)
{
    sysfs.iioDevice("iio:device0", sAccelerometer);
    SensorHandler& accelerometer = attachFirst();
    // wantsData() is asked of the concrete IioSensor, while the fixture holds the sensor as a
    // plain Sensor.
    auto* iio = dynamic_cast<IioSensor*>(sensor.get());
    ASSERT_NE(iio, nullptr);
    EXPECT_TRUE(iio->wantsData());

    // attachFirst() has already added this client. Were it stored twice, the one poll below would
    // record two reports.
    accelerometer.addClient(&client); // a second add: still one copy
    service->pollOnce();
    EXPECT_EQ(client.reports.size(), 1u);

    // Removing the last client switches data events off at the sensor, so the next poll leaves the
    // count at 1. It also shows that the duplicate add needs no second removal.
    accelerometer.removeClient(&client);
    EXPECT_FALSE(iio->wantsData());
    service->pollOnce();
    EXPECT_EQ(client.reports.size(), 1u);

    RecordingClient other;
    // The first client after an empty list switches data on again. The removed client must stay at
    // its one report.
    accelerometer.addClient(&other);
    service->pollOnce();
    EXPECT_EQ(other.reports.size(), 1u);
    EXPECT_EQ(client.reports.size(), 1u);
    // "other" is a local, while the handler belongs to the fixture and outlives it. Without this
    // the handler would keep a dangling pointer.
    accelerometer.removeClient(&other);
}

TEST_F(SensorHandlerTest, DetachKeepsClientsAndTextsAndAttachResumesData)
{
    // The label serves as both friendly name and description, and the IIO name as the model.
    // Manufacturer and serial number come from the second map.
    sysfs.iioDevice("iio:device0", {{"name", "accel_3d"}, {"label", "Lid"}},
                    {{"manufacturer", "Acme"}, {"serial", "A-17"}});
    SensorHandler& accelerometer = attachFirst();
    // The client is not removed here: detaching alone has to stop the reports.
    accelerometer.detach();
    service->pollOnce();
    EXPECT_TRUE(client.reports.empty());

    const std::vector<std::pair<PropertyKey, std::string>> texts = {
        {SENSOR_PROPERTY_MANUFACTURER, "Acme"},
        {SENSOR_PROPERTY_MODEL, "accel_3d"},
        {SENSOR_PROPERTY_SERIAL_NUMBER, "A-17"},
        {SENSOR_PROPERTY_FRIENDLY_NAME, "Lid"},
        {SENSOR_PROPERTY_DESCRIPTION, "Lid"}};
    for (const auto& [key, text] : texts)
    {
        // The handler has no sensor at this point, so the texts must come from what it kept when
        // it was attached.
        const std::string* cached = accelerometer.getStringProperty(key);
        ASSERT_NE(cached, nullptr) << key;
        EXPECT_EQ(*cached, text);
    }
    EXPECT_EQ(accelerometer.getNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL), nullptr);

    // No addClient() follows. The report below arrives only if the handler kept its client and
    // asked the newly attached sensor for data again.
    accelerometer.attach("iio:device0", sensor.get(), &sink);
    service->pollOnce();
    EXPECT_EQ(client.reports.size(), 1u);
}

TEST_F(SensorHandlerTest, ReportIntervalAndChangeSensitivityComeFromTheDeviceFiles)
{
    auto files = sAccelerometer;
    // Frequencies in Hz become intervals in ms: 50 Hz gives 1000 / 50 = 20, and the highest
    // available, 100 Hz, gives the minimum of 10. The hysteresis in m/s² becomes g: 0.980665 /
    // 9.80665 = 0.1.
    files["sampling_frequency"] = "50";
    files["sampling_frequency_available"] = "10 50 100";
    files["in_accel_hysteresis"] = "0.980665";
    const auto device = sysfs.iioDevice("iio:device0", files);
    SensorHandler& accelerometer = attachFirst();

    struct NumberCase
    {
        PropertyKey key;
        double expected;
    };
    for (const NumberCase& c : {NumberCase{SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL, 20},
                                NumberCase{SENSOR_PROPERTY_MIN_REPORT_INTERVAL, 10},
                                NumberCase{SENSOR_PROPERTY_CHANGE_SENSITIVITY, 0.1}})
    {
        const double* number = accelerometer.getNumberProperty(c.key);
        ASSERT_NE(number, nullptr) << c.key;
        EXPECT_NEAR(*number, c.expected, 1e-12) << c.key;
    }

    // The way back: 100 ms is written as 1000 / 100 = 10 Hz, one of the available frequencies.
    EXPECT_EQ(accelerometer.setNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL, 100), S_OK);
    EXPECT_EQ(fileText(device / "sampling_frequency"), "10");
    EXPECT_EQ(accelerometer.setNumberProperty(SENSOR_PROPERTY_CHANGE_SENSITIVITY, 0.5), S_OK);
    // 0.5 g is written as 0.5 * 9.80665 = 4.903325 m/s². The tolerance leaves room for the
    // rounding of the decimal text in the file.
    EXPECT_NEAR(std::stod(fileText(device / "in_accel_hysteresis")), 4.903325, 1e-6);
    // The minimum interval can be read but not set, and the answer differs from the E_FAIL of a
    // setting whose file is missing.
    EXPECT_EQ(accelerometer.setNumberProperty(SENSOR_PROPERTY_MIN_REPORT_INTERVAL, 5), E_NOTIMPL);
    EXPECT_EQ(accelerometer.getSensorTypeName(), "SENSOR_TYPE_ACCELEROMETER_3D");
}

TEST_F(SensorHandlerTest, MissingSettingsAndMissingSensorsAreReported)
{
    const auto device = sysfs.iioDevice("iio:device0", sAccelerometer);
    SensorHandler& accelerometer = attachFirst();
    // No frequency or hysteresis file: nothing to read, a write fails per key.
    EXPECT_EQ(accelerometer.getNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL), nullptr);
    EXPECT_EQ(accelerometer.getNumberProperty(SENSOR_PROPERTY_CHANGE_SENSITIVITY), nullptr);
    EXPECT_EQ(accelerometer.setNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL, 100),
              E_FAIL);
    // The failed write must not leave a new file behind, or a later read would find a setting the
    // device does not have.
    EXPECT_FALSE(std::filesystem::exists(device / "sampling_frequency"));

    // One generic handler and one for a supported type, neither ever attached. The loop binds by
    // reference because the list's unique_ptrs cannot be copied.
    for (const auto& unattached : {std::make_unique<SensorHandler>(),
                                   supportedHandlerCreators().at(SensorType::Gyrometer3D)()})
    {
        EXPECT_EQ(unattached->setNumberProperty(SENSOR_PROPERTY_CURRENT_REPORT_INTERVAL, 100),
                  E_POINTER);
        EXPECT_EQ(unattached->setNumberProperty(SENSOR_PROPERTY_CHANGE_SENSITIVITY, 1), E_POINTER);
        EXPECT_EQ(unattached->setDataEventsEnabled(true), E_POINTER);
        EXPECT_EQ(unattached->getStringProperty(SENSOR_PROPERTY_MODEL), nullptr);
    }
}

TEST_F(SensorHandlerTest, ServiceListsArrivalsDeparturesAndAccess)
{
    struct Arrivals : SensorManagerEvents
    {
        HRESULT onSensorEnter(Sensor* sensor, SensorState state) override
        {
            SensorId id;
            sensor->getId(id);
            entered.emplace_back(id, state);
            return S_OK;
        }
        std::vector<std::pair<SensorId, SensorState>> entered;
    };

    service = makeService();
    std::vector<Sensor::Ptr> sensors;
    // The same service succeeds further down once devices exist, so a failed listing must not be
    // remembered.
    EXPECT_EQ(service->getSensors(sensors), E_FAIL); // no root yet

    sysfs.iioDevice("iio:device10", sAccelerometer);
    // With "<dir>" as its x value the gyrometer is still listed, but in the state
    // SENSOR_STATE_ACCESS_DENIED.
    sysfs.iioDevice("iio:device2", {{"name", "gyro_3d"}, {"in_anglvel_x_raw", "<dir>"}});
    ASSERT_EQ(service->getSensors(sensors), S_OK);
    ASSERT_EQ(sensors.size(), 2u);
    SensorId first;
    // Starts as READY so that the check below passes only if getState() really writes the denied
    // state.
    SensorState state = SENSOR_STATE_READY;
    sensors[0]->getId(first);
    sensors[0]->getState(state);
    // Devices are ordered by number: 2 comes before 10, although "iio:device10" sorts first as
    // text and was created first.
    EXPECT_EQ(first, "iio:device2");
    EXPECT_EQ(state, SENSOR_STATE_ACCESS_DENIED);

    Arrivals arrivals;
    service->setEventSink(&arrivals);
    sysfs.iioDevice("iio:device3", {{"name", "magn_3d"}});
    service->rescan();
    service->rescan();
    // Only device3 is reported, and once despite two rescans. The other two were already known
    // from getSensors() before the event sink was set.
    ASSERT_EQ(arrivals.entered.size(), 1u);
    EXPECT_EQ(arrivals.entered[0].first, "iio:device3");
    EXPECT_EQ(arrivals.entered[0].second, SENSOR_STATE_READY);

    // A departure reaches the sensor's sink.
    sink.handler = nullptr;
    // Overrides the fixture's onLeave(), which would call detach() on a handler, and this test has
    // none. Only the id is recorded.
    struct Leaves : HandlerSink
    {
        HRESULT onLeave(const SensorId& id) override
        {
            left.push_back(id);
            return S_OK;
        }
        std::vector<SensorId> left;
    } leaves;
    // Index 1 is device10, the second in number order.
    sensors[1]->setEventSink(&leaves);
    sysfs.removeIioDevice("iio:device10");
    service->rescan();
    EXPECT_EQ(leaves.left, std::vector<SensorId>{"iio:device10"});
    // "arrivals" ends with this test while the service lives on in the fixture, so the service
    // must let go of it first.
    service->setEventSink(nullptr);
}

} // namespace
} // namespace SensorTest
