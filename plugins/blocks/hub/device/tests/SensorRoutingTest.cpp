// The device block's routing of sensor events to registered sensor blocks.
#include "HubTest/DeviceFixture.h"

#include "WeftTest/ExpectFailure.h"

#include "Weft/Core/FilterManager.h"

#include <functional>

namespace
{

using HubTest::DeviceFixture;
using HubTest::makeEvent;
using HubTest::TestDeviceBlock;
using Lock = Hub::BlockDevice::Lock;

class SensorRoutingTest : public DeviceFixture
{
protected:
    // A connected device with accelerometer and magnetometer available.
    TestDeviceBlock& connectedDevice()
    {
        device().setStatus("ping_sensor", -1);
        device().setStatus("ping_sensor", 1u, 0);
        device().setStatus("ping_sensor", 2u, 0);
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        tested.set("Connected", "1");
        device().clearCalls();
        return TestDeviceBlock::of(tested);
    }

    static void deliver(Hub::BlockDevice& block, const SensorEvent& event)
    {
        block.onSensorEvent(&event);
    }

    static std::size_t sumOfQueues(const Hub::BlockDevice& block)
    {
        std::size_t sum = 0;
        for (const Hub::SensorSlot& slot : block.getRouter().slots)
            sum += slot.queue.size();
        return sum;
    }

    void expectTotal(const Hub::BlockDevice& block)
    {
        EXPECT_EQ(sumOfQueues(block), block.getRouter().queuedTotal);
    }
};

TEST_F(SensorRoutingTest, EventsReachTheQueueOfTheirRegisteredSensor)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    Lock lock(nullptr, nullptr);

    deliver(block, makeEvent(1, 1)); // nobody registered: dropped
    expectTotal(block);
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    block.registerSensor(lock, sensor);
    EXPECT_EQ(std::vector<std::string>{"enable_sensor(1, 1)"}, device().callTexts());
    EXPECT_EQ(&block, sensor.getAttachedDevice());

    deliver(block, makeEvent(1, 2, 3)); // status: no data
    SensorEvent wakeUp = makeEvent(1 | SENSOR_WAKE_UP_FLAG, 3);
    block.onSensorEvent(&wakeUp);
    deliver(block, makeEvent(0, 4));
    deliver(block, makeEvent(64, 4));
    expectTotal(block);
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    const auto warnings = logAt(Poco::Message::PRIO_WARNING);
    EXPECT_EQ((std::vector<std::string>{"[D] Skip event from unsupported sensor #2147483649",
                                        "[D] Skip event from unsupported sensor #0",
                                        "[D] Skip event from unsupported sensor #64"}),
              warnings);

    for (std::uint64_t t = 0; t < 1025; ++t)
        deliver(block, makeEvent(1, 100 + t));
    expectTotal(block);
    EXPECT_EQ(1024u, block.getRouter().queuedTotal);
    SensorEvent event{};
    for (std::uint64_t t = 0; t < 1024; ++t)
    {
        ASSERT_TRUE(block.popSensorEvent(sensor, event));
        ASSERT_EQ(100 + t, event.timestamp);
    }
    EXPECT_FALSE(block.popSensorEvent(sensor, event));
    expectTotal(block);

    deliver(block, makeEvent(1, 7));
    block.unregisterSensor(lock, sensor, nullptr);
    expectTotal(block);
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    EXPECT_EQ(nullptr, sensor.getAttachedDevice());
    EXPECT_EQ("enable_sensor(1, 0)", device().callTexts().back());
}

TEST_F(SensorRoutingTest, EventsSentWhileTheStartIsAnsweredAreKept)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    device().deliverEventsDuring("enable_sensor");
    Lock lock(nullptr, nullptr);
    // A refused start keeps nothing for the sensor; the next start keeps all.
    for (const int status : {-3, 0})
    {
        SCOPED_TRACE(status);
        device().setStatus("enable_sensor", status);
        device().queueEvent(makeEvent(1, 10));
        device().queueEvent(makeEvent(1, 11));
        if (status == 0)
            EXPECT_NO_THROW(block.registerSensor(lock, sensor));
        else
            EXPECT_ANY_THROW(block.registerSensor(lock, sensor));
        const std::size_t kept = status == 0 ? 2 : 0;
        EXPECT_EQ(kept, block.getRouter().queuedTotal);
        expectTotal(block);
        EXPECT_EQ(status == 0 ? &sensor : nullptr, block.getRouter().slots[1].sensor);
    }
    SensorEvent event{};
    for (std::uint64_t t = 10; t < 12; ++t)
    {
        ASSERT_TRUE(block.popSensorEvent(sensor, event));
        EXPECT_EQ(t, event.timestamp);
    }
}

TEST_F(SensorRoutingTest, ASensorBlockMustShareItsDevicesFlow)
{
    TestDeviceBlock& block = connectedDevice();
    Weft::Core::FilterManager otherFlow("other");
    Hub::BlockAccelerometer other("S");
    otherFlow.injectFilter(other);
    HubTest::link(block, other);
    Lock lock(nullptr, nullptr);
    WeftTest::expectFailure([&] { block.registerSensor(lock, other); }, "Illegal state",
                            "Sensor block 'S' must be in same flow as its device block");
    EXPECT_EQ(nullptr, block.getRouter().slots[1].sensor);
    other.getDeviceHandlePin().detach();
    otherFlow.extractFilter(other);
}

TEST_F(SensorRoutingTest, OneSensorBlockPerSensor)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& first = makeSensor("A");
    Hub::BlockSensor& second = makeSensor("B");
    HubTest::link(block, first);
    HubTest::link(block, second);
    Lock lock(nullptr, nullptr);
    block.registerSensor(lock, first);
    deliver(block, makeEvent(1, 1));
    WeftTest::expectFailure([&] { block.registerSensor(lock, second); }, "Illegal state",
                            "Another sensor block 'A' already manages 'Accelerometer' sensor");
    EXPECT_EQ(&first, block.getRouter().slots[1].sensor);

    // Once the first is linked elsewhere, the second takes the sensor over.
    first.getDeviceHandlePin().detach();
    block.registerSensor(lock, second);
    EXPECT_EQ(&second, block.getRouter().slots[1].sensor);
    EXPECT_EQ(nullptr, first.getAttachedDevice());
    EXPECT_EQ(&block, second.getAttachedDevice());
    expectTotal(block);
}

TEST_F(SensorRoutingTest, ASensorNotAvailableIsRegisteredWithoutStarting)
{
    device().setStatus("ping_sensor", -1);
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    tested.set("Connected", "1");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    device().clearCalls();
    Lock lock(nullptr, nullptr);
    block.registerSensor(lock, sensor);
    EXPECT_TRUE(device().calls().empty());
    EXPECT_EQ(&sensor, block.getRouter().slots[1].sensor);
    const auto traces = logAt(Poco::Message::PRIO_TRACE);
    EXPECT_EQ("[S] Cannot start sensor Accelerometer (Sensor not available)", traces.back());
    block.setSensorPeriod(lock, sensor, 20);
    EXPECT_TRUE(device().calls().empty());
    EXPECT_EQ("[S] Cannot change sensor Accelerometer period: sensor not available",
              logAt(Poco::Message::PRIO_TRACE).back());
}

TEST_F(SensorRoutingTest, DisconnectingDetachesEverySensor)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    {
        Lock lock(nullptr, nullptr);
        block.registerSensor(lock, sensor);
    }
    deliver(block, makeEvent(1, 1));
    block.getProperty("Connected").deSerialize("0");
    EXPECT_EQ(nullptr, sensor.getAttachedDevice());
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    EXPECT_FALSE(block.getRouter().slots[1].available);
    expectTotal(block);
}

TEST_F(SensorRoutingTest, PeriodBiasAndMountingMatrix)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& sensor = makeSensor("S");
    Lock lock(nullptr, nullptr);
    block.setSensorPeriod(lock, sensor, 20);
    block.setSensorBias(lock, sensor, BlockTest::matrix(1, 3, {0.5, -1, 2}));
    device().setBias(1, 2, 3);
    CvxMatrixXd bias;
    block.getSensorBias(lock, sensor, bias);
    EXPECT_EQ(BlockTest::matrix(1, 3, {1, 2, 3}), bias);
    block.setSensorMountingMatrix(lock, 2, CvxMatrixXd::Identity(3, 3));
    block.setSensorMountingMatrix(lock, 4, CvxMatrixXd::Identity(3, 3)); // not available
    EXPECT_EQ(
        (std::vector<std::string>{"set_sensor_period_us(1, 20000)",
                                  "set_sensor_bias(1, 0.5, -1, 2)", "get_sensor_bias(1)",
                                  "set_sensor_mounting_matrix(2, 1, 0, 0, 0, 1, 0, 0, 0, 1)"}),
        device().callTexts());
    EXPECT_EQ("[D] Cannot change sensor mounting matrix of Gyroscope: not available",
              logAt(Poco::Message::PRIO_WARNING).back());

    device().setStatus("set_sensor_mounting_matrix", -3);
    WeftTest::expectFailure(
        [&] { block.setSensorMountingMatrix(lock, 2, CvxMatrixXd::Identity(3, 3)); },
        "Protocol error",
        "Cannot set mounting matrix of Magnetometer: Transport error: Device setting command fail");
    device().setStatus("set_sensor_bias", -3);
    EXPECT_NO_THROW(block.setSensorBias(lock, sensor, BlockTest::matrix(1, 3, {1, 2, 3})));
    EXPECT_EQ("[D] Cannot change bias to  [ 1 2 3 ]: Transport error: Device setting command fail",
              logAt(Poco::Message::PRIO_ERROR).back());
}

TEST_F(SensorRoutingTest, PeriodAndBiasWithoutADeviceSayWhy)
{
    TestDeviceBlock& block = connectedDevice();
    Hub::BlockSensor& sensor = makeSensor("S");
    Lock lock(nullptr, nullptr);
    // The client is gone while the sensor is still listed as available.
    block.disconnectDevice(lock);
    ASSERT_TRUE(block.getRouter().slots[1].available);
    const struct
    {
        std::function<void()> change;
        const char* line;
    } cases[] = {
        {[&] { block.setSensorPeriod(lock, sensor, 20); },
         "[D] Cannot change sensor Accelerometer period to 20ms: device is not connected"},
        {[&] {
             block.setSensorBias(lock, sensor, BlockTest::matrix(1, 3, {1, 2, 3}));
         },
         "[D] Cannot change bias to  [ 1 2 3 ]: device is not connected"},
    };
    for (const auto& c : cases)
    {
        EXPECT_NO_THROW(c.change()) << c.line;
        const auto errors = logAt(Poco::Message::PRIO_ERROR);
        ASSERT_FALSE(errors.empty()) << c.line;
        EXPECT_EQ(c.line, errors.back());
    }
    EXPECT_TRUE(device().calls().empty());
}

TEST_F(SensorRoutingTest, CustomSensorDescriptions)
{
    const struct
    {
        std::string buffer;
        const char* format;
        const char* name;
    } cases[] = {
        {"\x05", "", ""},
        {std::string("\x02u8\x09"
                     "a",
                     5),
         "u8", ""},
        {std::string("\x02u8\x01"
                     "a",
                     5),
         "u8", "a"},
        {std::string("\x00\x03"
                     "abc",
                     5),
         "", "abc"},
        {"", "", ""},
    };
    for (const auto& c : cases)
    {
        TestDeviceBlock::resetDevice();
        device().setTextConfig(49, "CUSTOM", c.buffer);
        device().setStatus("ping_sensor", -1);
        device().setStatus("ping_sensor", 49u, 0);
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        tested.set("Connected", "1");
        TestDeviceBlock& block = TestDeviceBlock::of(tested);
        EXPECT_EQ(c.format, block.getCustomSensorFormat(49));
        EXPECT_EQ(c.name, block.getCustomSensorName(49));
        harness->destroy(tested);
    }
}

TEST_F(SensorRoutingTest, ADeletedDeviceLeavesItsSensorsWithoutDevice)
{
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    tested.set("Connected", "1");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);
    harness->pass(); // the sensor registers
    ASSERT_EQ(&block, sensor.getAttachedDevice());
    harness->destroy(tested);
    EXPECT_EQ(nullptr, sensor.getAttachedDevice());
    EXPECT_EQ(nullptr, sensor.getDevice());
    EXPECT_NO_THROW(harness->pass());
}

} // namespace
