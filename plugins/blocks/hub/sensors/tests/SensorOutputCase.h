// One event through one sensor block in a flow with a connected test device
// block: what each output shows, at the event's time, in the order sent.
#pragma once

#include "HubTest/DeviceFixture.h"

#include "BlockTest/PushOrderProbe.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace HubTest
{

struct SensorOutputCase
{
    const char* type;
    std::uint32_t sensorType;
    std::vector<std::uint8_t> payload;
    std::uint64_t timestamp;
    std::vector<std::pair<const char*, CvxMatrixXd>> outputs; // in the order sent
};

// Creates the block, links and registers it, delivers the event and checks
// the outputs; the block is destroyed again.
inline void expectSensorOutputs(BlockTest::BlockHarness& harness, TestDeviceBlock& block,
                                const SensorOutputCase& c)
{
    SCOPED_TRACE(c.type);
    BlockTest::TestedBlock& tested = harness.create(c.type, "S");
    Hub::BlockSensor& sensor = sensorOf(tested);
    EXPECT_EQ(c.sensorType, sensor.getSensorType());
    link(block, sensor);
    std::vector<std::string> pushes;
    std::vector<std::unique_ptr<BlockTest::PushOrderProbe>> probes;
    for (const auto& [pin, value] : c.outputs)
    {
        probes.push_back(std::make_unique<BlockTest::PushOrderProbe>(pin, pushes));
        tested.filter().getOutputPin(pin).addTarget(*probes.back());
    }
    harness.pass(); // registers
    SensorEvent event{};
    event.sensorType = c.sensorType;
    event.timestamp = c.timestamp;
    std::memcpy(event.payload, c.payload.data(), c.payload.size());
    TestDeviceBlock::device().queueEvent(event);
    harness.pass();
    const double time = static_cast<double>(c.timestamp) * 1e-6;
    EXPECT_GT(time, 0.0);
    std::vector<std::string> expectedOrder;
    for (const auto& [pin, value] : c.outputs)
    {
        EXPECT_TRUE(BlockTest::isOutput(tested.output(pin), value, time)) << pin;
        expectedOrder.push_back(pin);
    }
    EXPECT_EQ(expectedOrder, pushes);
    for (std::size_t i = 0; i < probes.size(); ++i)
        tested.filter().getOutputPin(c.outputs[i].first).removeTarget(*probes[i]);
    harness.destroy(tested);
}

} // namespace HubTest
