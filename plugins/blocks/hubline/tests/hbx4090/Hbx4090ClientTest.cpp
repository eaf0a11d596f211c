// The HBX4090 build: its older event layout, its sensor-type names, and its
// client on a plain tty that the hub port search finds when none is named.
#include "HublineClientRig.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "ScopedVariables.h"
#include "RadioFake/PtyPeer.h"

#include "Hub/WinUartAdapter.h"

#include <gtest/gtest.h>

namespace
{

using Hub::DeviceClientHbx;
using HublineFake::FakeHub;
using HublineTest::bytes;
using HublineTest::ClientRig;
using HublineTest::DriverRig;
using HublineTest::runtimeError;

// Byte 0 holds the status in its top two bits and the type in the lower six, then come a four-byte
// time stamp, three 16-bit values, low byte first, and an accuracy byte. The bytes 00 08 make
// 2048, which is 1.0 for the accelerometer; 00 F8 makes -2048, so -1.0. The magnetometer has four
// fraction bits: 20 00 is 32, and 32 / 16 gives 2.0.
TEST(Hbx4090Test, EventsInTheOlderLayout)
{
    struct Case
    {
        const char* name;
        std::string payload; // after the packet header
        int events;
        float x;
    };
    const std::vector<Case> cases = {
        {"accelerometer", bytes({0x01, 1, 0, 0, 0, 0x00, 0x08, 0, 0, 0, 0, 3}), 1, 1.0f},
        {"magnetometer in Q4", bytes({0x02, 1, 0, 0, 0, 0x20, 0x00, 0, 0, 0, 0, 3}), 1, 2.0f},
        {"status bits above the type", bytes({0x81, 1, 0, 0, 0, 0x00, 0xF8, 0, 0, 0, 0, 3}), 1,
         -1.0f},
        {"type 7 is not in this build", bytes({0x07, 1, 0, 0, 0, 0, 0}), 0, 0.0f},
        {"type 62 is not in this build", bytes({0x3E, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}), 0, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new rig for each row keeps events[0] the event of that row.
        DriverRig rig;
        rig.hub.queueEvent(c.payload);
        // A type this build does not know is skipped without an error: the poll still gives 0 and
        // no event arrives.
        ASSERT_EQ(0, DeviceHubline_poll(&rig.driver));
        ASSERT_EQ(static_cast<std::size_t>(c.events), rig.events.size());
        if (c.events == 0)
            continue;
        EXPECT_EQ(static_cast<std::uint32_t>(c.payload[0] & 0x3F), rig.events[0].sensorType);
        // The cast comes before the shift because char may be signed: 0x81 has to give 2, not a
        // negative number.
        EXPECT_EQ(static_cast<std::uint32_t>(static_cast<std::uint8_t>(c.payload[0]) >> 6),
                  rig.events[0].status);
        EXPECT_EQ(1u, rig.events[0].timestamp);
        EXPECT_FLOAT_EQ(c.x, HublineTest::floatAt(rig.events[0], 0));
        // The accuracy byte, last in the packet, is delivered at offset 24 of the payload.
        EXPECT_EQ(3, rig.events[0].payload[24]);
    }
}

TEST(Hbx4090Test, SensorTypeNames)
{
    // The wake-up flag changes the long name, which gains _WU, but not the short one. Types
    // without a name give empty strings.
    HublineTest::expectSensorTypeNames({
        {31, "OIS", "SENSOR_OIS"},
        {36 | SENSOR_WAKE_UP_FLAG, "KWR", "SENSOR_KWR_WU"},
        {61, "HIGH_RATE_GYRO", "SENSOR_HIGH_RATE_GYRO"},
        {62, "", ""},
        {66, "", ""},
    });
    EXPECT_EQ(31u, sensor_type_from_name("OIS"));
    // A name this build does not have gives 0, not an error.
    EXPECT_EQ(0u, sensor_type_from_name("CUSTOM_BSCD"));
}

TEST(Hbx4090Test, StartFailuresAreUnspecifiedErrors)
{
    ClientRig rig("loop");
    // With command 18 unanswered, start() has to give up by itself and close the line it opened.
    rig.hub.setSilent(18);
    EXPECT_EQ("Unspecified error: HBX firmware did not start properly",
              runtimeError([&] { rig.client->start(); }));
    EXPECT_FALSE(rig.line->isOpen());
}

TEST(Hbx4090Test, SettingsThisBuildLacks)
{
    ClientRig rig("loop");
    // No reporting switch here: the base does not know it either.
    EXPECT_FALSE(rig.client->setSensorSetting(1, "report", "1"));
    // The refusal is made in the client, before anything is sent; the bias setting below does send
    // one command.
    EXPECT_EQ(0u, rig.commands());
    std::string value;
    EXPECT_FALSE(rig.client->getSensorConfig(1, "fsr", value));
    EXPECT_TRUE(rig.client->setSensorSetting(1, "bias", "1 0 0"));
    EXPECT_EQ(1u, rig.commands());
}

TEST(Hbx4090Test, EmptyPortUsesTheHubSerialPort)
{
    DeviceIOTest::FakeSysfs sysfs;
    TestSupport::ScopedVariables variables({"QB_SYSFS_ROOT"}, {{"QB_SYSFS_ROOT", sysfs.root()}});
    {
        DeviceClientHbx client("");
        // The tree has no tty yet, so the search itself fails, with a message different from that
        // of a port that cannot be opened.
        EXPECT_EQ("Unspecified error: Cannot find COM port", runtimeError([&] { client.start(); }));
    }

    // One cdc_acm tty, played by the hub on a pseudo-terminal on the real clock.
    auto hub = std::make_shared<FakeHub>();
    RadioFake::PtyPeer peer(hub);
    sysfs.tty("ttyACM0", sysfs.interfaceOf(sysfs.usbDevice("1-1", "0483", "5740"), "1-1:1.0"));
    // The node in the fake tree leads to the pseudo-terminal, so the client opens the found name
    // and reaches the hub.
    sysfs.devNode("ttyACM0", peer.slavePath());
    DeviceClientHbx client("");
    client.start();
    EXPECT_EQ(DeviceClientHbx::Started, client.getState());
    EXPECT_EQ(sysfs.root() + "/dev/ttyACM0",
              dynamic_cast<Hub::WinUartAdapter&>(client.getLine()).getPortName());
    // The lambda returns the list by value, so the checks below work on a copy while the peer goes
    // on running.
    const auto commands = peer.withModel<FakeHub>([](FakeHub& h) { return h.getCommands(); });
    ASSERT_EQ(2u, commands.size());
    // Byte 0 of a command is its header and byte 1 its id.
    EXPECT_EQ(18, commands[1][1]);
    client.stop();

    // A named port skips the search and gets the plain /dev/ prefix, not the fake tree's root.
    DeviceClientHbx named("ttyACM3");
    EXPECT_EQ("/dev/ttyACM3", dynamic_cast<Hub::WinUartAdapter&>(named.getLine()).getPortName());
    EXPECT_EQ("Unspecified error: Cannot open COM port", runtimeError([&] { named.start(); }));
}

} // namespace
