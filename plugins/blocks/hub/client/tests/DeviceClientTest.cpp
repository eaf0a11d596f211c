// The device client base over a recording operation table.
#include "Hub/DeviceClient.h"

#include "HubClientTestSupport.h"
#include "HubTest/Hex.h"
#include "HubTest/RecordingDeviceOps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" size_t hubTestLayoutC(int what);

namespace
{

using HubClientTest::DriverLogCapture;
using HubClientTest::failureOf;
using HubTest::RecordingDeviceClient;
using HubTest::RecordingDeviceOps;

TEST(DeviceClientTest, HeadersHaveOneLayoutInCAndCxx)
{
    EXPECT_EQ(sizeof(device_ops), hubTestLayoutC(0));
    EXPECT_EQ(22 * sizeof(void*), sizeof(device_ops));
    EXPECT_EQ(offsetof(device_ops, read_register_block), hubTestLayoutC(1));
    EXPECT_EQ(sizeof(SensorEvent), hubTestLayoutC(2));
    EXPECT_EQ(sizeof(kx51xx_fw_info), hubTestLayoutC(3));
    EXPECT_EQ(offsetof(device_if, callback), hubTestLayoutC(4));
    EXPECT_EQ(sizeof(SensorVector3Payload), hubTestLayoutC(5));
}

TEST(DeviceClientTest, CheckDriverStatus)
{
    EXPECT_EQ("", failureOf([] { Hub::checkDriverStatus(0, "x"); }));
    EXPECT_EQ("", failureOf([] { Hub::checkDriverStatus(5, "x"); }));
    EXPECT_EQ("Not implemented", failureOf([] { Hub::checkDriverStatus(-2, ""); }));
    EXPECT_EQ("Not implemented: Device setting command fail",
              failureOf([] { Hub::checkDriverStatus(-2, "Device setting command fail"); }));
    EXPECT_EQ("Unknown error: m", failureOf([] { Hub::checkDriverStatus(-8, "m"); }));
}

// Each operation: the entry it calls with what arguments, its log line at
// level 4, and the text of its failure, for a failing and for a null entry.
TEST(DeviceClientTest, OperationsCallOneEntry)
{
    const std::array<float, 9> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const struct
    {
        const char* name;
        std::function<void(Hub::DeviceClient&)> call;
        const char* entry;
        const char* callText;
        const char* logLine; // "" for none
        const char* failure;
    } cases[] = {
        {"readWhoAmI", [](Hub::DeviceClient& c) { c.readWhoAmI(); }, "whoami", "whoami()",
         "Reading WHOAMI...", "Device Identification fail - Chip ID not recognized"},
        {"getFirmwareInfo",
         [](Hub::DeviceClient& c)
         {
             kx51xx_fw_info info;
             c.getFirmwareInfo(info);
         },
         "get_fw_info", "get_fw_info()", "Getting fw info...",
         "Device Identification fail - FW info not available"},
        {"pingSensor", [](Hub::DeviceClient& c) { c.pingSensor(1); }, "ping_sensor",
         "ping_sensor(1)", "Ping sensor SENSOR_ACCELEROMETER...", "Device setting command fail"},
        {"startSensor", [](Hub::DeviceClient& c) { c.startSensor(1); }, "enable_sensor",
         "enable_sensor(1, 1)", "Starting sensor SENSOR_ACCELEROMETER...",
         "Device setting command fail"},
        {"stopSensor", [](Hub::DeviceClient& c) { c.stopSensor(int(2 | SENSOR_WAKE_UP_FLAG)); },
         "enable_sensor", "enable_sensor(2147483650, 0)",
         "Stopping sensor SENSOR_MAGNETOMETER_WU...", "Device setting command fail"},
        {"setSensorPeriodUs", [](Hub::DeviceClient& c) { c.setSensorPeriodUs(4, 20000); },
         "set_sensor_period_us", "set_sensor_period_us(4, 20000)",
         "Setting period 20000us for sensor SENSOR_GYROSCOPE...", "Device setting command fail"},
        {"setSensorPeriodMs", [](Hub::DeviceClient& c) { c.setSensorPeriodMs(4, 20); },
         "set_sensor_period_us", "set_sensor_period_us(4, 20000)",
         "Setting period 20000us for sensor SENSOR_GYROSCOPE...", "Device setting command fail"},
        {"setSensorBias", [](Hub::DeviceClient& c) { c.setSensorBias(1, 1.5f, -2.0f, 0.25f); },
         "set_sensor_bias", "set_sensor_bias(1, 1.5, -2, 0.25)",
         "Setting bias { 1.500000 , -2.000000, 0.250000 } for sensor SENSOR_ACCELEROMETER...",
         "Device setting command fail"},
        {"getSensorBias",
         [](Hub::DeviceClient& c)
         {
             float x, y, z;
             c.getSensorBias(1, x, y, z);
         },
         "get_sensor_bias", "get_sensor_bias(1)", "Getting bias for sensor SENSOR_ACCELEROMETER...",
         "Device setting command fail"},
        {"setSensorMountingMatrix",
         [&](Hub::DeviceClient& c) { c.setSensorMountingMatrix(1, identity); },
         "set_sensor_mounting_matrix", "set_sensor_mounting_matrix(1, 1, 0, 0, 0, 1, 0, 0, 0, 1)",
         "Setting matrix { 1.000000 , 0.000000, 0.000000 ; 0.000000 , 1.000000, 0.000000 ;0.000000 "
         ", "
         "0.000000, 1.000000 } for sensor SENSOR_ACCELEROMETER...",
         "Device setting command fail"},
        {"pollEvents", [](Hub::DeviceClient& c) { c.pollEvents(); }, "poll", "poll()", "",
         "Error polling device"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            DriverLogCapture log;
            RecordingDeviceOps device;
            RecordingDeviceClient client(device);
            EXPECT_EQ("", failureOf([&] { c.call(client); }));
            EXPECT_EQ(std::vector<std::string>{c.callText}, device.callTexts());
            if (*c.logLine)
            {
                ASSERT_EQ(1u, DriverLogCapture::lines().size());
                EXPECT_EQ(std::make_pair(4, std::string(c.logLine)), DriverLogCapture::lines()[0]);
            }
            else
                EXPECT_TRUE(DriverLogCapture::lines().empty());
        }
        {
            RecordingDeviceOps device;
            device.setStatus(c.entry, -3);
            RecordingDeviceClient client(device);
            EXPECT_EQ(std::string("Transport error: ") + c.failure,
                      failureOf([&] { c.call(client); }));
        }
        {
            RecordingDeviceOps device;
            device.removeEntry(c.entry);
            RecordingDeviceClient client(device);
            EXPECT_EQ(std::string("Not implemented: ") + c.failure,
                      failureOf([&] { c.call(client); }));
            EXPECT_TRUE(device.calls().empty());
        }
    }
}

TEST(DeviceClientTest, AnswersReachTheCaller)
{
    RecordingDeviceOps device;
    device.setWhoAmI(0x5A);
    device.setBias(1.0f, 2.0f, -3.5f);
    kx51xx_fw_info info{};
    info.major = 3;
    info.patch = 12;
    std::strcpy(info.suffix, "-rc1");
    device.setFirmwareInfo(info);
    RecordingDeviceClient client(device);

    EXPECT_EQ(0x5A, client.readWhoAmI());
    float x = 0, y = 0, z = 0;
    client.getSensorBias(1, x, y, z);
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(2.0f, y);
    EXPECT_EQ(-3.5f, z);
    kx51xx_fw_info read{};
    client.getFirmwareInfo(read);
    EXPECT_EQ(3, read.major);
    EXPECT_EQ(12, read.patch);
    EXPECT_STREQ("-rc1", read.suffix);
}

TEST(DeviceClientTest, PingAndSelfTestResults)
{
    const struct
    {
        const char* entry;
        int status;
        const char* outcome; // "true", "false" or the exception text
    } cases[] = {
        {"ping_sensor", 0, "true"},
        {"ping_sensor", 1, "true"},
        {"ping_sensor", -1, "false"},
        {"ping_sensor", -11, "false"},
        {"ping_sensor", -3, "Transport error: Device setting command fail"},
        {"self_test", 0, "true"},
        {"self_test", 1, "false"},
        {"self_test", -1, "false"},
        {"self_test", -11, "Invalid arguments: Error during device self-test"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.status));
        RecordingDeviceOps device;
        device.setStatus(c.entry, c.status);
        RecordingDeviceClient client(device);
        std::string outcome;
        const std::string failure = failureOf(
            [&]
            {
                const bool result =
                    std::string(c.entry) == "self_test" ? client.selfTest(4) : client.pingSensor(4);
                outcome = result ? "true" : "false";
            });
        EXPECT_EQ(c.outcome, failure.empty() ? outcome : failure);
    }
    RecordingDeviceOps device;
    device.removeEntry("self_test");
    RecordingDeviceClient client(device);
    EXPECT_EQ("Not implemented: Error during device self-test",
              failureOf([&] { client.selfTest(1); }));
}

TEST(DeviceClientTest, MountingMatrixValuesWithinOne)
{
    RecordingDeviceOps device;
    RecordingDeviceClient client(device);
    client.setSensorMountingMatrix(1, {1.0f, -1.0f, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(1u, device.calls().size());
    for (float wrong : {1.0001f, -1.0001f, NAN})
    {
        device.clearCalls();
        EXPECT_EQ("Invalid arguments: Device setting command fail",
                  failureOf(
                      [&] {
                          client.setSensorMountingMatrix(1, {0, 0, 0, 0, wrong, 0, 0, 0, 0});
                      }));
        EXPECT_TRUE(device.calls().empty()) << wrong;
    }
}

TEST(DeviceClientTest, LongPeriodsAreNotWrapped)
{
    RecordingDeviceOps device;
    RecordingDeviceClient client(device);
    client.setSensorPeriodMs(1, 4294967);
    client.setSensorPeriodMs(1, 4294968);
    client.setSensorPeriodMs(1, 2147483647);
    EXPECT_EQ((std::vector<std::string>{"set_sensor_period_us(1, 4294967000)",
                                        "set_sensor_period_us(1, 4294967295)",
                                        "set_sensor_period_us(1, 4294967295)"}),
              device.callTexts());
}

std::string hexOfFloats(std::initializer_list<float> values)
{
    const std::vector<float> floats(values);
    return HubTest::toHex(floats.data(), floats.size() * sizeof(float));
}

TEST(DeviceClientTest, TextSettings)
{
    const std::string nine = hexOfFloats({1, 2, 3, 4, 5, 6, 7, 8, 0.5f});
    const struct
    {
        const char* setting;
        const char* value;
        const char* outcome; // "true", "false" or the exception text
        std::string call;    // "" for no device call
    } cases[] = {
        {"matrix", "1 2 3 4 5 6 7 8 0.5", "true", "set_sensor_config(3, 1, " + nine + ", 36)"},
        {"mmatrix", " 1 2 3 4 5 6 7 8 0.5 tail", "true",
         "set_sensor_config(3, 1, " + nine + ", 36)"},
        {"mounting_matrix", "1 2 3 4 5 6 7 8 0.5", "true",
         "set_sensor_config(3, 1, " + nine + ", 36)"},
        {"mounting-matrix", "1 2 3 4 5 6 7 8 0.5", "true",
         "set_sensor_config(3, 1, " + nine + ", 36)"},
        {"matrix", "1 2 3 4 5 6 7 8", "Invalid arguments: Invalid argument for 'mmatrix' setting",
         ""},
        {"MMATRIX", "1 2 3 4 5 6 7 8 0.5", "false", ""},
        {"soft_iron", "1 2 3 4 5 6 7 8 0.5", "true", "set_sensor_config(3, 2, " + nine + ", 36)"},
        {"gain", "1 2 3 4 5 6 7 8 0.5", "true", "set_sensor_config(3, 2, " + nine + ", 36)"},
        {"gain", "x", "Invalid arguments: Invalid argument for 'gain' setting", ""},
        {"powermode", "300", "true", "set_sensor_config(3, 7, 2c, 1)"},
        {"powermode", "", "Invalid arguments: Invalid argument for 'powermode' setting", ""},
        {"fsr", " 12abc", "true", "set_sensor_config(3, 5, 0c000000, 4)"},
        {"fsr", "abc", "Invalid arguments: Invalid argument for 'fsr' setting", ""},
        {"reset", "anything", "true", "set_sensor_config(3, 6, , 0)"},
        {"odr", "10", "false", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.setting) + " '" + c.value + "'");
        RecordingDeviceOps device;
        RecordingDeviceClient client(device);
        std::string outcome;
        const std::string failure = failureOf(
            [&] { outcome = client.setSensorSetting(3, c.setting, c.value) ? "true" : "false"; });
        EXPECT_EQ(c.outcome, failure.empty() ? outcome : failure);
        EXPECT_EQ(c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call},
                  device.callTexts());
    }
    // A failing device call reports the setting's own text.
    RecordingDeviceOps device;
    device.setStatus("set_sensor_config", -4);
    RecordingDeviceClient client(device);
    EXPECT_EQ("Timeout, action did not complete in time: Fail to set power mode",
              failureOf([&] { client.setSensorConfig(1, "powermode", "1"); }));
    std::string value;
    EXPECT_FALSE(client.querySensorConfig(1, "fsr", value));
}

struct RecordingListener : Hub::SensorEventsListener
{
    void onSensorEvent(const SensorEvent* event) override { events.push_back(*event); }
    std::vector<SensorEvent> events;
};

TEST(DeviceClientTest, PolledEventsReachTheListener)
{
    RecordingDeviceOps device;
    RecordingDeviceClient client(device);
    SensorEvent event{};
    event.sensorType = 1;
    event.timestamp = 77;
    device.queueEvent(event);
    client.pollEvents(); // no listener: dropped
    RecordingListener listener;
    client.setSensorEventsListener(&listener);
    event.timestamp = 78;
    device.queueEvent(event);
    client.pollEvents();
    ASSERT_EQ(1u, listener.events.size());
    EXPECT_EQ(78u, listener.events[0].timestamp);
    client.setSensorEventsListener(nullptr);
    device.queueEvent(event);
    client.pollEvents();
    EXPECT_EQ(1u, listener.events.size());
}

} // namespace
