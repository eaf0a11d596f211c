// The connection's answers when there is no service or no such sensor.
#include "WindowsSensor/SensorManagerEventSink.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "WindowsSensor/IioSensor.h"

#include <gtest/gtest.h>

namespace
{

using namespace WindowsSensor;

struct CountingClient : SensorManagerClient
{
    void onSensorAdded(unsigned index) override { added.push_back(index); }
    std::vector<unsigned> added;
};

TEST(SensorManagerEventSinkTest, WithoutAServiceNothingIsListed)
{
    CountingClient client;
    // The second argument supplies the service when the sink connects. A null result makes
    // initialize() fail with E_FAIL.
    SensorManagerEventSink::Ptr sink(
        new SensorManagerEventSink(&client, [] { return SensorService::Ptr(); }));
    EXPECT_EQ(sink->initialize(), E_FAIL);
    // An unknown position gives an empty id, not an error, and shutdown() succeeds even after the
    // failed start.
    EXPECT_EQ(sink->getSensorId(0), "");
    EXPECT_EQ(sink->shutdown(), S_OK);
    EXPECT_TRUE(client.added.empty());
}

TEST(SensorManagerEventSinkTest, SensorsNeverReportedAreNotFound)
{
    DeviceIOTest::FakeSysfs sysfs;
    const auto folder = sysfs.iioDevice("iio:device0", {{"name", "accel_3d"}});
    CountingClient client;
    // initialize() is never called here, so no service is asked for. The test plays the service's
    // part by calling onSensorEnter() itself.
    SensorManagerEventSink::Ptr sink(new SensorManagerEventSink(&client, nullptr));
    IioSensor::Ptr stranger(new IioSensor(folder.string(), "iio:device0"));

    EXPECT_EQ(sink->getHandler("iio:device0"), nullptr);
    EXPECT_EQ(sink->removeSensor("iio:device0"), HRESULT_ERROR_NOT_FOUND);
    EXPECT_EQ(sink->onSensorEnter(nullptr, SENSOR_STATE_READY), E_POINTER);
    // A sensor that denies access is refused and gets no position. Position 0 is therefore still
    // free for the READY report below.
    EXPECT_EQ(sink->onSensorEnter(stranger.get(), SENSOR_STATE_ACCESS_DENIED), E_FAIL);
    EXPECT_TRUE(client.added.empty());

    // Reported once: listed at position 0, and a return keeps it there.
    EXPECT_EQ(sink->onSensorEnter(stranger.get(), SENSOR_STATE_READY), S_OK);
    EXPECT_EQ(sink->onSensorEnter(stranger.get(), SENSOR_STATE_READY), S_OK);
    // Two reports, but a single onSensorAdded() call: the second finds the id already listed.
    EXPECT_EQ(client.added, std::vector<unsigned>{0});
    EXPECT_EQ(sink->getSensorId(0), "iio:device0");
    EXPECT_NE(sink->getHandler("iio:device0"), nullptr);
    // The same call gave HRESULT_ERROR_NOT_FOUND before the sensor was reported.
    EXPECT_EQ(sink->removeSensor("iio:device0"), S_OK);
    sink->shutdown();
}

} // namespace
