// The sensor blocks in a flow with a test device block: registration over
// the passes, the outputs of each leaf, and the offset.
#include "SensorOutputCase.h"

#include "WeftTest/ExpectFailure.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <set>

namespace
{

using HubTest::DeviceFixture;
using HubTest::TestDeviceBlock;

class SensorBlocksTest : public DeviceFixture
{
protected:
    // A connected device block "D" on which every sensor answers.
    TestDeviceBlock& connectedDevice()
    {
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        tested.set("Connected", "1");
        return TestDeviceBlock::of(tested);
    }

    // The calls of the entries that start, stop and pace sensors, since the last look.
    std::vector<std::string> sensorCalls()
    {
        std::vector<std::string> calls;
        for (const HubTest::RecordedCall& call : device().calls())
            if (call.entry == "enable_sensor" || call.entry == "set_sensor_period_us")
                calls.push_back(call.text);
        device().clearCalls();
        return calls;
    }
};

TEST_F(SensorBlocksTest, RegistrationFollowsLinkConnectionAndEnabled)
{
    BlockTest::TestedBlock& deviceBlock = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(deviceBlock);
    BlockTest::TestedBlock& tested = harness->create("BlockAccelerometer", "S");
    Hub::BlockSensor& sensor = HubTest::sensorOf(tested);
    HubTest::link(block, sensor);
    BlockTest::TestedBlock* second = nullptr;

    const struct
    {
        const char* name;
        std::function<void()> action;
        std::vector<std::string> calls;
        bool attached;
        const char* enabled;
    } steps[] = {
        {"linked, not connected", [] {}, {}, false, "1"},
        {"connected",
         [&] { deviceBlock.set("Connected", "1"); },
         {"set_sensor_period_us(1, 0)", "enable_sensor(1, 1)"},
         true,
         "1"},
        {"period changed",
         [&] { tested.set("Period", "50"); },
         {"set_sensor_period_us(1, 50000)"},
         true,
         "1"},
        {"nothing changed", [] {}, {}, true, "1"},
        {"unlinked",
         [&] { sensor.getDeviceHandlePin().detach(); },
         {"enable_sensor(1, 0)"},
         false,
         "1"},
        {"linked again",
         [&] { HubTest::link(block, sensor); },
         {"set_sensor_period_us(1, 50000)", "enable_sensor(1, 1)"},
         true,
         "1"},
        {"disabled", [&] { tested.set("Enabled", "0"); }, {"enable_sensor(1, 0)"}, false, "0"},
        {"enabled",
         [&] { tested.set("Enabled", "1"); },
         {"set_sensor_period_us(1, 50000)", "enable_sensor(1, 1)"},
         true,
         "1"},
        {"a second accelerometer",
         [&]
         {
             second = &harness->create("BlockAccelerometer", "A2");
             HubTest::link(block, HubTest::sensorOf(*second));
         },
         {"set_sensor_period_us(1, 0)"},
         true,
         "1"},
    };
    device().clearCalls();
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.name);
        step.action();
        harness->pass();
        EXPECT_EQ(step.calls, sensorCalls());
        EXPECT_EQ(step.attached, sensor.getAttachedDevice() == &block);
        EXPECT_EQ(step.enabled, tested.get("Enabled"));
    }
    ASSERT_NE(nullptr, second);
    EXPECT_EQ("0", second->get("Enabled"));
    EXPECT_EQ("[A2] Illegal state: Another sensor block 'S' already manages 'Accelerometer' sensor",
              logAt(Poco::Message::PRIO_ERROR).back());
}

SensorEvent eventOf(const std::vector<std::uint8_t>& payload, std::uint64_t timestamp)
{
    SensorEvent event{};
    event.sensorType = 0; // set by the test from the block
    event.timestamp = timestamp;
    std::memcpy(event.payload, payload.data(), payload.size());
    return event;
}

template <class... T> std::vector<std::uint8_t> bytesOf(T... values)
{
    std::vector<std::uint8_t> bytes;
    for (float value : {static_cast<float>(values)...})
    {
        std::uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

TEST_F(SensorBlocksTest, LeavesWriteTheirOutputs)
{
    std::vector<std::uint8_t> accelerometer = bytesOf(1.5, -2, 0.25, 7, 8, 9);
    accelerometer.push_back(3);
    const std::vector<std::uint8_t> ones(4, 0xFF);
    const HubTest::SensorOutputCase cases[] = {
        {"BlockAccelerometer",
         1,
         accelerometer,
         2500000,
         {{"data", BlockTest::matrix(1, 3, {1.5, -2, 0.25})},
          {"accuracy", BlockTest::matrix(1, 1, {3})}}},
        {"BlockOrientation",
         3,
         accelerometer,
         2500000,
         {{"data", BlockTest::matrix(1, 3, {1.5, -2, 0.25})}}},
        {"BlockMagnetometer",
         2,
         bytesOf(9.81f, 0, 0),
         1,
         {{"data", BlockTest::matrix(1, 3, {static_cast<double>(9.81f), 0, 0})},
          {"accuracy", BlockTest::matrix(1, 1, {0})}}},
        {"BlockGyroscopeUncal",
         16,
         bytesOf(1, 2, 3, 0.5, -0.5, 4),
         1000000,
         {{"data", BlockTest::matrix(1, 3, {1, 2, 3})},
          {"bias", BlockTest::matrix(1, 3, {0.5, -0.5, 4})}}},
        {"BlockPressure", 6, ones, 1, {{"data", BlockTest::matrix(1, 1, {4294967295.0})}}},
        {"BlockProximity", 8, bytesOf(0), 1, {{"data", BlockTest::matrix(1, 1, {0})}}},
        {"BlockPickupGesture", 25, ones, 1, {{"data", BlockTest::matrix(1, 1, {-1})}}},
        {"BlockAmbientTemperature",
         13,
         bytesOf(21.5),
         1,
         {{"data", BlockTest::matrix(1, 1, {21.5})}}},
        {"BlockRotationVector",
         11,
         bytesOf(0.5, -0.25, 0.125, 1, 2.5),
         3000000,
         {{"data", BlockTest::matrix(1, 4, {0.5, -0.25, 0.125, 1})},
          {"headingAccuracy", BlockTest::matrix(1, 1, {2.5})}}},
        {"BlockGameRotationVector",
         15,
         bytesOf(0.5, -0.25, 0.125, 1, 2.5),
         1,
         {{"data", BlockTest::matrix(1, 4, {0.5, -0.25, 0.125, 1})}}},
        {"BlockGravity",
         9,
         bytesOf(0, 0, 9.75),
         std::uint64_t(1) << 63,
         {{"data", BlockTest::matrix(1, 3, {0, 0, 9.75})}}},
    };
    TestDeviceBlock& block = connectedDevice();
    EXPECT_NEAR(9.8100004196167, static_cast<double>(9.81f), 1e-13);
    for (const auto& c : cases)
        HubTest::expectSensorOutputs(*harness, block, c);
}

TEST_F(SensorBlocksTest, PinsAndPropertiesOfEachLeaf)
{
    const struct
    {
        const char* type;
        std::set<std::string> outputs;
        bool offset;
    } cases[] = {
        {"BlockAccelerometer", {"sensorHandle", "data", "accuracy"}, true},
        {"BlockMagnetometer", {"sensorHandle", "data", "accuracy"}, true},
        {"BlockGyroscope", {"sensorHandle", "data", "accuracy"}, true},
        {"BlockOrientation", {"sensorHandle", "data"}, false},
        {"BlockGravity", {"sensorHandle", "data"}, false},
        {"BlockLinearAcceleration", {"sensorHandle", "data"}, false},
        {"BlockMagnetometerUncal", {"sensorHandle", "data", "bias"}, false},
        {"BlockGyroscopeUncal", {"sensorHandle", "data", "bias"}, false},
        {"BlockPressure", {"sensorHandle", "data"}, false},
        {"BlockProximity", {"sensorHandle", "data"}, false},
        {"BlockAmbientTemperature", {"sensorHandle", "data"}, false},
        {"BlockPickupGesture", {"sensorHandle", "data"}, false},
        {"BlockRotationVector", {"sensorHandle", "data", "headingAccuracy"}, false},
        {"BlockGeomagRotationVector", {"sensorHandle", "data", "headingAccuracy"}, false},
        {"BlockGameRotationVector", {"sensorHandle", "data"}, false},
        {"BlockSMD", {"sensorHandle", "data"}, false},
        {"BlockStepCounter", {"sensorHandle", "data"}, false},
        {"BlockPhotoplethysmogram", {"sensorHandle", "data", "status"}, false},
        {"BlockActivityClassifierExtented", {"sensorHandle", "data"}, false},
        {"BlockActivityClassifierStatistics", {"sensorHandle", "data"}, false},
        {"BlockDistance", {"sensorHandle", "data"}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& tested = harness->create(c.type, "S");
        std::set<std::string> outputs;
        for (const auto& pin : tested.filter().getOutputPins())
            outputs.insert(pin.first);
        EXPECT_EQ(c.outputs, outputs);
        std::vector<std::string> properties;
        tested.filter().properties().enumerate(properties);
        std::vector<std::string> expected = {"Enabled", "Period"};
        if (c.offset)
            expected.insert(expected.end(), {"Offset", "GetOffset"});
        EXPECT_EQ(expected, properties);
        EXPECT_TRUE(tested.filter().hasInputPin("deviceHandle"));
        harness->destroy(tested);
    }
}

TEST_F(SensorBlocksTest, OffsetGoesToTheDeviceOnceAfterEachChange)
{
    TestDeviceBlock& block = connectedDevice();
    BlockTest::TestedBlock& tested = harness->create("BlockAccelerometer", "S");
    WeftTest::expectFailure([&] { tested.set("Offset", "3 1 1 2 3"); }, "Invalid argument",
                            "Wrong matrix size");
    WeftTest::expectFailure([&] { tested.command("GetOffset"); }, "Not found",
                            "Cannot find the attached device block");
    HubTest::link(block, HubTest::sensorOf(tested));
    harness->pass(); // registers: the offset is sent with the period
    EXPECT_EQ(std::vector<std::string>{"set_sensor_bias(1, 0, 0, 0)"},
              device().callTexts("set_sensor_bias"));
    device().clearCalls();
    tested.set("Offset", "1 3 1 2 3");
    harness->pass();
    harness->pass();
    EXPECT_EQ(std::vector<std::string>{"set_sensor_bias(1, 1, 2, 3)"},
              device().callTexts("set_sensor_bias"));

    device().clearCalls();
    device().setBias(0.5f, -1.0f, 4.0f);
    tested.command("GetOffset");
    EXPECT_EQ("1 3 0.5 -1 4", tested.get("Offset"));
    harness->pass();
    EXPECT_EQ(std::vector<std::string>{"get_sensor_bias(1)"},
              device().callTexts("get_sensor_bias"));
    EXPECT_TRUE(device().callTexts("set_sensor_bias").empty());
}

TEST_F(SensorBlocksTest, SensorHandleCarriesTheFirmwareForm)
{
    TestDeviceBlock& block = connectedDevice();
    BlockTest::TestedBlock& tested = harness->create("BlockAccelerometer", "S");
    HubTest::link(block, HubTest::sensorOf(tested));
    harness->pass();
    SensorEvent event = eventOf(bytesOf(1.0, -0.5, 0.25), 4000000);
    event.sensorType = 1;
    device().queueEvent(event);
    harness->pass();
    const Hub::BlockSensorEvent& value = HubTest::sensorOf(tested).getSensorHandlePin().data();
    EXPECT_EQ(1u, value.sensorType);
    ASSERT_EQ(12, value.size);
    std::int32_t words[3];
    std::memcpy(words, value.data, sizeof words);
    EXPECT_EQ(65536, words[0]);
    EXPECT_EQ(-32768, words[1]);
    EXPECT_EQ(16384, words[2]);
}

} // namespace
