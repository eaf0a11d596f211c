// The replay client: a queue of events, delivered in order by the next poll.
#include "Hub/DeviceClientReplay.h"

#include "HubClientTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using HubClientTest::DriverLogCapture;

SensorEvent eventAt(std::uint64_t timestamp)
{
    SensorEvent event{};
    event.sensorType = 1;
    event.timestamp = timestamp;
    event.payload[63] = 9;
    return event;
}

struct ReplayListener : Hub::SensorEventsListener
{
    void onSensorEvent(const SensorEvent* event) override
    {
        events.push_back(*event);
        thread = std::this_thread::get_id();
    }
    std::vector<SensorEvent> events;
    std::thread::id thread;
};

TEST(DeviceClientReplayTest, DeliversPendingEventsOnceInOrder)
{
    Hub::DeviceClientReplay client;
    ReplayListener listener;
    client.setSensorEventsListener(&listener);
    client.pollEvents();
    EXPECT_TRUE(listener.events.empty());

    // Events pushed while nobody polls are all kept.
    client.pushEvent(eventAt(1));
    client.pushEvent(eventAt(2));
    client.pollEvents();
    client.pollEvents();
    ASSERT_EQ(2u, listener.events.size());
    EXPECT_EQ(1u, listener.events[0].timestamp);
    EXPECT_EQ(2u, listener.events[1].timestamp);
    EXPECT_EQ(9, listener.events[1].payload[63]);

    client.pushEvent(eventAt(3));
    client.pollEvents();
    ASSERT_EQ(3u, listener.events.size());
    EXPECT_EQ(3u, listener.events[2].timestamp);
}

TEST(DeviceClientReplayTest, BeyondItsBoundTheOldestPendingEventIsDropped)
{
    DriverLogCapture log;
    Hub::DeviceClientReplay client;
    ReplayListener listener;
    client.setSensorEventsListener(&listener);
    for (std::uint64_t t = 0; t < Hub::DeviceClientReplay::kMaxPending + 2; ++t)
        client.pushEvent(eventAt(t));
    client.pollEvents();
    ASSERT_EQ(Hub::DeviceClientReplay::kMaxPending, listener.events.size());
    EXPECT_EQ(2u, listener.events.front().timestamp);
    EXPECT_EQ(Hub::DeviceClientReplay::kMaxPending + 1, listener.events.back().timestamp);
    ASSERT_FALSE(DriverLogCapture::lines().empty());
    EXPECT_EQ("Replay: 1024 events not polled, the oldest is dropped",
              DriverLogCapture::lines().back().second);
}

TEST(DeviceClientReplayTest, WithoutAListenerTheEventIsDropped)
{
    Hub::DeviceClientReplay client;
    client.pushEvent(eventAt(1));
    EXPECT_NO_THROW(client.pollEvents());
    ReplayListener listener;
    client.setSensorEventsListener(&listener);
    client.pollEvents();
    EXPECT_TRUE(listener.events.empty());
}

TEST(DeviceClientReplayTest, SensorCommandsAreAcceptedOthersAreNotImplemented)
{
    Hub::DeviceClientReplay client;
    EXPECT_NO_THROW(client.startSensor(1));
    EXPECT_NO_THROW(client.stopSensor(1));
    EXPECT_NO_THROW(client.setSensorPeriodMs(1, 20));
    EXPECT_NO_THROW(client.setSensorBias(1, 1, 2, 3));
    EXPECT_NO_THROW(client.setSensorMountingMatrix(1, {1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_NO_THROW(client.start());
    EXPECT_NO_THROW(client.stop());
    float x = 5, y = 5, z = 5;
    client.getSensorBias(1, x, y, z);
    EXPECT_EQ(0.0f, x);
    EXPECT_EQ(0.0f, y);
    EXPECT_EQ(0.0f, z);

    const struct
    {
        const char* name;
        std::function<void()> call;
        const char* failure;
    } cases[] = {
        {"fsr", [&] { client.setSensorConfig(1, "fsr", "8"); }, "Not implemented: Fail to set FSR"},
        {"selfTest", [&] { client.selfTest(1); }, "Not implemented: Error during device self-test"},
        {"ping", [&] { client.pingSensor(1); }, "Not implemented: Device setting command fail"},
        {"whoami", [&] { client.readWhoAmI(); },
         "Not implemented: Device Identification fail - Chip ID not recognized"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.failure, HubClientTest::failureOf(c.call)) << c.name;
}

// The listener runs on the thread that polls, before the poll returns.
TEST(DeviceClientReplayTest, DeliveryIsSynchronous)
{
    Hub::DeviceClientReplay client;
    ReplayListener listener;
    client.setSensorEventsListener(&listener);
    client.pushEvent(eventAt(5));
    std::thread::id poller;
    std::size_t seenOnReturn = 0;
    std::thread thread(
        [&]
        {
            poller = std::this_thread::get_id();
            client.pollEvents();
            seenOnReturn = listener.events.size();
        });
    thread.join();
    EXPECT_EQ(1u, seenOnReturn);
    EXPECT_EQ(poller, listener.thread);
    EXPECT_NE(std::this_thread::get_id(), listener.thread);
}

} // namespace
