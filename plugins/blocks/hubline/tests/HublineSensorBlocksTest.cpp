// The HBX plug-in's sensor blocks fed event records through the device
// block's queue, the device connected to the fake hub on a pseudo-terminal:
// each block's outputs, values, times and push order.
#include "Hub/BlockHBX.h"
#include "Hub/BlockSensor.h"
#include "Hub/HBXPlugin.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "HublineFake/FakeHub.h"
#include "RadioFake/PtyPeer.h"

#include "BlockTest/BlockHarness.h"
#include "BlockTest/PushOrderProbe.h"

#include <Poco/Environment.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace HublineSensorTest
{

// The payload's bytes from values of the types given.
class Payload
{
public:
    // Appends the value's raw bytes in host order and without padding. The argument's type sets
    // the width, so add(1) gives four bytes, add(1.0f) four and a std::uint64_t eight. Use plain
    // value types here, and spell literals with care.
    template <class T> Payload& add(T value)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
        _bytes.insert(_bytes.end(), bytes, bytes + sizeof value);
        return *this;
    }
    const std::vector<std::uint8_t>& bytes() const { return _bytes; }

private:
    std::vector<std::uint8_t> _bytes;
};

// Lays out six floats and one byte, 25 bytes in all, with the accuracy at offset 24. The fixed
// middle values 0.5, -0.5 and 0.25 are what the uncalibrated blocks must deliver as "bias"; the
// other blocks do not show them.
Payload vector3(float x, float y, float z, std::uint8_t accuracy)
{
    return Payload().add(x).add(y).add(z).add(0.5f).add(-0.5f).add(0.25f).add(accuracy);
}

struct Case
{
    const char* type;
    // Checked against the block's own sensor type, and also used as the type of the event sent to
    // it.
    std::uint32_t sensor;
    Payload payload;
    // Every output the block owns besides "sensorHandle", in push order.
    std::vector<std::pair<const char*, CvxMatrixXd>> outputs;
};

TEST(HublineSensorBlocksTest, EventsBecomeRowsAtTheEventsTime)
{
    HubTest::EnvironmentSnapshot environment;
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/nonexistent/sdk");
    Poco::Environment::set("QB_FTD2XX_LIBRARY", "/nonexistent/libftd2xx.so");
    // Declared before the harness and so destroyed after it, which keeps the far end of the line
    // alive for as long as the device block exists.
    RadioFake::PtyPeer peer(std::make_shared<HublineFake::FakeHub>());
    BlockTest::BlockHarness harness(std::make_unique<Hub::HBXPlugin>());
    BlockTest::TestedBlock& tested = harness.create("BlockHBX", "hub");
    // Events are handed straight to the device block through this reference; the fake hub serves
    // the connection and does not produce them.
    auto& device = dynamic_cast<Hub::BlockHBX&>(tested.filter());
    tested.set("FirmwareImagePath", "");
    // The port has to be known before "Connected" is set on the next line.
    tested.set("SerialPort", peer.slavePath());
    tested.set("Connected", "1");

    const auto m = [](int rows, int cols, std::initializer_list<double> values)
    { return BlockTest::matrix(rows, cols, values); };
    // 2^53 is the limit up to which a double holds every integer. The step count sent is 2^53 + 1,
    // which has no exact double and rounds to 2^53.
    const double big = std::ldexp(1.0, 53);
    // The extreme values pin down signedness: pressure 0xFFFFFFFF must read 4294967295 rather than
    // -1, while SMD keeps its -5. Orientation, gravity and linear acceleration receive an accuracy
    // byte but have no output for it. The lowest int is written as -2147483647 - 1 because
    // 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"BlockPressure", 6, Payload().add(0xFFFFFFFFu), {{"data", m(1, 1, {4294967295.0})}}},
        {"BlockProximity", 8, Payload().add(0x80000000u), {{"data", m(1, 1, {2147483648.0})}}},
        {"BlockStepCounter",
         19,
         Payload().add(std::uint64_t(1) << 53 | 1),
         {{"data", m(1, 1, {big})}}},
        {"BlockSMD", 17, Payload().add(-5), {{"data", m(1, 1, {-5})}}},
        {"BlockStepDetector", 18, Payload().add(1), {{"data", m(1, 1, {1})}}},
        {"BlockTiltDetector", 22, Payload().add(2), {{"data", m(1, 1, {2})}}},
        {"BlockPickupGesture", 25, Payload().add(3), {{"data", m(1, 1, {3})}}},
        {"BlockActivityClassifier", 26, Payload().add(-7), {{"data", m(1, 1, {-7})}}},
        {"BlockAccelerometer",
         1,
         vector3(1, -2, 0.5f, 3),
         {{"data", m(1, 3, {1, -2, 0.5})}, {"accuracy", m(1, 1, {3})}}},
        {"BlockMagnetometer",
         2,
         vector3(4, 5, 6, 2),
         {{"data", m(1, 3, {4, 5, 6})}, {"accuracy", m(1, 1, {2})}}},
        {"BlockGyroscope",
         4,
         vector3(0.5f, 0, -1, 255),
         {{"data", m(1, 3, {0.5, 0, -1})}, {"accuracy", m(1, 1, {255})}}},
        {"BlockOrientation", 3, vector3(1, 2, 3, 1), {{"data", m(1, 3, {1, 2, 3})}}},
        {"BlockGravity", 9, vector3(0, 0, 9.75f, 1), {{"data", m(1, 3, {0, 0, 9.75})}}},
        {"BlockLinearAcceleration", 10, vector3(1, 0, 0, 1), {{"data", m(1, 3, {1, 0, 0})}}},
        {"BlockMagnetometerUncal",
         14,
         vector3(7, 8, 9, 3),
         {{"data", m(1, 3, {7, 8, 9})}, {"bias", m(1, 3, {0.5, -0.5, 0.25})}}},
        {"BlockGyroscopeUncal",
         16,
         vector3(-1, -2, -3, 3),
         {{"data", m(1, 3, {-1, -2, -3})}, {"bias", m(1, 3, {0.5, -0.5, 0.25})}}},
        {"BlockRotationVector",
         11,
         Payload().add(1.0f).add(0.5f).add(-0.5f).add(0.0f).add(0.125f),
         {{"data", m(1, 4, {1, 0.5, -0.5, 0})}, {"headingAccuracy", m(1, 1, {0.125})}}},
        {"BlockGeomagRotationVector",
         20,
         Payload().add(0.0f).add(1.0f).add(0.0f).add(0.0f).add(2.0f),
         {{"data", m(1, 4, {0, 1, 0, 0})}, {"headingAccuracy", m(1, 1, {2})}}},
        {"BlockGameRotationVector",
         15,
         Payload().add(0.25f).add(0.5f).add(0.75f).add(1.0f),
         {{"data", m(1, 4, {0.25, 0.5, 0.75, 1})}}},
        {"BlockAccelerometerRaw",
         32,
         Payload().add(-16384).add(0).add(16384),
         {{"data", m(1, 3, {-16384, 0, 16384})}}},
        {"BlockGyroscopeRaw", 33, Payload().add(1).add(-1).add(0), {{"data", m(1, 3, {1, -1, 0})}}},
        {"BlockMagnetometerRaw",
         34,
         Payload().add(-2147483647 - 1).add(2147483647).add(5),
         {{"data", m(1, 3, {-2147483648.0, 2147483647, 5})}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        BlockTest::TestedBlock& block = harness.create(c.type, "sensor");
        // The cast to a reference throws if the created block is not a sensor block, so a wrong
        // type cannot slip through as null.
        auto& sensor = dynamic_cast<Hub::BlockSensor&>(block.filter());
        EXPECT_EQ(c.sensor, sensor.getSensorType());
        std::vector<std::string> owned;
        // Gathers the outputs the block really has, leaving out the handle, so that an output
        // missing from the table is found as well as one missing from the block.
        for (const auto& [name, pin] : block.filter().getOutputPins())
            if (name != "sensorHandle")
                owned.push_back(name);
        std::vector<std::string> expected;
        std::vector<std::string> pushes;
        // Held by pointer because the pins are linked to the probes themselves; growing the vector
        // must not move a linked probe.
        std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
        for (const auto& [pin, value] : c.outputs)
        {
            expected.push_back(pin);
            probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(pin, pushes));
            block.filter().getOutputPin(pin).addTarget(*probes.back());
        }
        // Names are compared sorted, since the pins' own order says nothing about push order.
        // `expected` itself stays unsorted for the check on `pushes`.
        std::vector<std::string> sortedExpected = expected;
        std::sort(sortedExpected.begin(), sortedExpected.end());
        std::sort(owned.begin(), owned.end());
        EXPECT_EQ(sortedExpected, owned) << "no other output can be linked";

        // The link must exist before the pass that follows, or the sensor would have no device to
        // register with.
        device.getDeviceHandlePin().addTarget(sensor.getDeviceHandlePin());
        harness.pass(); // registers with the device
        SensorEvent event{};
        event.sensorType = static_cast<std::int32_t>(c.sensor);
        // The row time expected below is 1.5, so the timestamp is divided by 1000000.
        event.timestamp = 1500000;
        std::memcpy(event.payload, c.payload.bytes().data(), c.payload.bytes().size());
        // Queues the event at the device; the sensor's outputs are examined after the next pass
        // has carried it through.
        device.onSensorEvent(&event);
        harness.pass();
        // Compares order and number: an output pushed twice, or not at all, fails here too.
        EXPECT_EQ(expected, pushes);
        for (const auto& [pin, value] : c.outputs)
            EXPECT_TRUE(BlockTest::isOutput(block.output(pin), value, 1.5)) << pin;
        // Unlinks the probes while both ends still exist. They die at the end of this iteration,
        // and the block already on the next statement.
        for (std::size_t i = 0; i < probes.size(); ++i)
            block.filter().getOutputPin(c.outputs[i].first).removeTarget(*probes[i]);
        // Leaves the device with no sensor from this row before the next one is created. `block`
        // and `sensor` must not be used after this.
        harness.destroy(block);
    }
    // Disconnects while the peer is still there to answer, ahead of the destructors.
    tested.set("Connected", "0");
}

} // namespace HublineSensorTest
