// The driver boots the chip fake through the bridge adapter and the bridge
// board on a pseudo-terminal, and receives a sensor's events: every layer
// below the device client as a user's machine runs it.
#include "Hub/HostAdapterClient.h"
#include "Hub/driver_status.h"
#include "Hub/kx51xx.h"
#include "HubFake/BridgePeer.h"
#include "HubFake/DriverLog.h"
#include "HubFake/FakeKx5170.h"
#include "RadioFake/PtyPeer.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

void keepHubEvent(const SensorEvent* event, void* user)
{
    static_cast<std::vector<SensorEvent>*>(user)->push_back(*event);
}

} // namespace

TEST(HubEndToEndTest, TheDriverBootsTheChipThroughTheBridge)
{
    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log(3);
    auto chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, time.now());
    chip->firmware().setSample(1, std::string("\x00\x08\x00\x00\x00\xF8", 6));
    RadioFake::PtyPeer peer(std::make_shared<HubFake::BridgePeer>(chip));

    Hub::HostAdapterClientUartSpiBridge client;
    client.setPort(peer.slavePath());
    ASSERT_NO_THROW(client.open()) << log.text();
    EXPECT_EQ(client.getHostSerif().maxWriteSize, 48);

    std::vector<SensorEvent> events;
    device_event_cb callback{&keepHubEvent, &events};
    std::vector<std::uint8_t> buffer(65536);
    kx51xx_device device{};
    kx51xx_init_kx5170(&device, &client.getHostSerif(), &callback, buffer.data(),
                       static_cast<std::uint32_t>(buffer.size()), 0);
    const device_ops& ops = *device.device.ops;
    ASSERT_EQ(ops.setup(&device), DRIVER_SUCCESS) << log.text();
    EXPECT_TRUE(log.contains("System responded OK to ping"));
    EXPECT_EQ(device.fwInfo.major, 3);

    ASSERT_EQ(ops.set_sensor_period_us(&device, 1, 20000), DRIVER_SUCCESS);
    ASSERT_EQ(ops.enable_sensor(&device, 1, 1), DRIVER_SUCCESS);
    time.advance(60);
    ASSERT_EQ(ops.poll(&device), DRIVER_SUCCESS);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].sensorType, 1u);
    float x = 0;
    std::memcpy(&x, events[0].payload, sizeof x);
    EXPECT_FLOAT_EQ(x, 1.0f);
}
