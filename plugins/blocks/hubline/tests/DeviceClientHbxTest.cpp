// The Hubline device client: starting the hub on a pseudo-terminal and on an
// in-process line, the text settings and their readings, and the sensor-type
// names of this build.
#include "HublineClientRig.h"

#include "HubTest/Hex.h"
#include "PtyTest/PtyPair.h"
#include "RadioFake/PtyPeer.h"

#include "Hub/DeviceClientHbx.h"
#include "Hub/WinUartAdapter.h"
#include "Hub/byte_order.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using Hub::DeviceClientHbx;
using HublineFake::FakeHub;
using HublineTest::ClientRig;
using HublineTest::runtimeError;

// Each row runs a whole start and stop on a fresh rig. The flow-control answer decides whether the
// line is opened once or opened again in another mode before the setup.
TEST(DeviceClientHbxTest, StartAndStopOnTheInProcessLine)
{
    struct Case
    {
        const char* name;
        // The hub's reply to the query that start() sends first: 0 keeps the line as it was
        // opened, 1 makes the client reopen it.
        std::int8_t flowAnswer;
        // Flow mode of every open, in order. {0, 2} is a plain open for the query, then a second
        // open with RTS/CTS.
        std::vector<int> opens;
        std::vector<int> writeFlows; // the query, then the setup
    };
    for (const Case& c :
         {Case{"no flow control", 0, {0}, {0, 0}}, Case{"RTS/CTS", 1, {0, 2}, {0, 2}}})
    {
        SCOPED_TRACE(c.name);
        ClientRig rig;
        rig.hub.setFlowControl(c.flowAnswer);
        rig.client->start();
        // The opens and writes are compared before stop(), which sends one more command and would
        // lengthen the list of writes.
        EXPECT_EQ(c.opens, rig.line->opens());
        // The line is reopened before the setup goes out.
        EXPECT_EQ(c.writeFlows, rig.line->writeFlows());
        EXPECT_EQ(DeviceClientHbx::Started, rig.client->getState());
        // The query, then the setup.
        ASSERT_EQ(2u, rig.commands());
        // Byte 1 of a recorded command is its id. 18 is the setup, the 12 in hexadecimal that the
        // driver tests expect.
        EXPECT_EQ(18, rig.hub.getCommands()[1][1]);
        rig.client->stop();
        EXPECT_EQ(DeviceClientHbx::Stopped, rig.client->getState());
        // 19 is the cleanup. The hub can only have received it while the line was open, so stop()
        // sends it before closing.
        EXPECT_EQ(19, rig.hub.getCommands().back()[1]);
        EXPECT_FALSE(rig.line->isOpen());
    }
}

// Both failures use the same client: a start that fails must close the line and leave the state at
// Created, so that start() can be called again.
TEST(DeviceClientHbxTest, SetupWithoutAnswerFails)
{
    ClientRig rig;
    rig.hub.setSilent(18);
    EXPECT_EQ("Timeout, action did not complete in time: HBX firmware did not start properly",
              runtimeError([&] { rig.client->start(); }));
    EXPECT_FALSE(rig.line->isOpen());
    EXPECT_EQ(DeviceClientHbx::Created, rig.client->getState());
    // The setup alone waits 5000 ms of simulated time. The bound is a lower one, so waits in other
    // steps of the start do not matter.
    EXPECT_GE(rig.time.sleptMilliseconds(), 5000);

    // A delay of 0 ends the silence, and the setup is now answered at once with result 2. The
    // message therefore changes from the time-out to the unspecified error.
    rig.hub.setResult(18, 2);
    rig.hub.setDelay(18, 0);
    EXPECT_EQ("Unspecified error: HBX firmware did not start properly",
              runtimeError([&] { rig.client->start(); }));
    EXPECT_FALSE(rig.line->isOpen());
}

// The line's exception leaves through the driver; the client lock is free again.
TEST(DeviceClientHbxTest, LineFailuresLeaveThroughTheDriver)
{
    ClientRig rig;
    rig.client->start();
    rig.line->setFailing(true);
    EXPECT_THROW(rig.client->pollEvents(), Hub::HostAdapter::TransportExcept);
    EXPECT_THROW(rig.client->setSensorSetting(1, "report", "1"), Hub::HostAdapter::TransportExcept);
    rig.line->setFailing(false);
    // A 13-byte accelerometer event: status 0, type 1, time stamp 7 in four bytes, x = 0x0800, y
    // and z 0, accuracy 3.
    rig.hub.queueEvent(HublineTest::bytes({0, 1, 7, 0, 0, 0, 0x00, 0x08, 0, 0, 0, 0, 3}));
    struct Events : Hub::SensorEventsListener
    {
        std::vector<std::uint32_t> types;
        void onSensorEvent(const SensorEvent* event) override
        {
            types.push_back(event->sensorType);
        }
    } events;
    rig.client->setSensorEventsListener(&events);
    EXPECT_NO_THROW(rig.client->pollEvents());
    // Exactly one record arrives, so the failed calls before it left nothing behind that is
    // delivered as an event.
    EXPECT_EQ(std::vector<std::uint32_t>{1}, events.types);
}

// The real tty adapter on a pseudo-terminal with the hub behind it: the
// peer's thread answers on the real clock.
TEST(DeviceClientHbxTest, HubAskingForRtsCtsOnAPseudoTerminal)
{
    // The hub is set up before the peer gets it, because from then on the peer's thread uses it
    // too.
    auto hub = std::make_shared<FakeHub>();
    hub->setFlowControl(1);
    RadioFake::PtyPeer peer(hub);
    DeviceClientHbx client("", std::make_unique<Hub::WinUartAdapter>(peer.slavePath()));
    client.start();
    // The terminal's own settings show what the port asked for.
    const int fd = ::open(peer.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    termios settings{};
    ASSERT_EQ(0, ::tcgetattr(fd, &settings));
    ::close(fd);
    // The hub's answer of 1 must reach the terminal as CRTSCTS. This is read while the client is
    // still started, since stop() closes the port.
    EXPECT_NE(0u, settings.c_cflag & CRTSCTS);
    // The lambda returns the list by value, so the checks below work on a copy while the peer's
    // thread may go on using the hub.
    const auto commands = peer.withModel<FakeHub>([](FakeHub& h) { return h.getCommands(); });
    ASSERT_EQ(2u, commands.size());
    // 34 is the flow-control query. It has to come before the setup, because its answer decides
    // the mode in which the setup is sent.
    EXPECT_EQ(34, commands[0][1]);
    EXPECT_EQ(18, commands[1][1]);
    client.stop();
}

// Each row gets its own rig, so no row sees a configuration stored by another. The client is not
// started: settings are sent without it.
TEST(DeviceClientHbxTest, SettingsTable)
{
    struct Case
    {
        const char* name;
        int sensor;
        std::string setting;
        std::string value;
        bool result;
        int type; // configuration sent, -1 for none
        // Expected stored bytes in hexadecimal; when empty, the bytes are not compared.
        std::string data;
    };
    // The matrix travels as nine Q30 words, low byte first: 1.0 is 2^30 = 0x40000000, written
    // 00000040.
    const std::string identity = "00000040"
                                 "00000000"
                                 "00000000"
                                 "00000000"
                                 "00000040"
                                 "00000000"
                                 "00000000"
                                 "00000000"
                                 "00000040";
    // Setting names are taken in mixed case and under several spellings. A report value of 5 is
    // sent as 1, and an unreadable one still returns true but sends nothing.
    const std::vector<Case> cases = {
        {"matrix by another name", 2, "MMatrix", "1 0 0 0 1 0 0 0 1", true, 1, identity},
        {"report on", 1, "report", "5", true, 133, "01000000"},
        {"report off", 1, "Report_Event", "0", true, 133, "00000000"},
        {"report unreadable", 1, "report", "abc", true, -1, ""},
        {"custom", 49, "Custom", "abc", true, 4, "616263"},
        {"bias", 1, "offset", "1 -1 0.5", true, 3, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClientRig rig;
        const std::size_t before = rig.commands();
        EXPECT_EQ(c.result, rig.client->setSensorSetting(c.sensor, c.setting, c.value));
        if (c.type < 0)
        {
            EXPECT_EQ(before, rig.commands());
            continue;
        }
        ASSERT_EQ(before + 1, rig.commands());
        const std::string& sent = rig.hub.getCommands().back();
        // Command 35 stores a configuration. Byte 2 is the sensor and byte 3 the configuration
        // type.
        EXPECT_EQ(35, sent[1]);
        // Without the cast, type 133 would read as -123 where char is signed.
        EXPECT_EQ(c.type, static_cast<std::uint8_t>(sent[3]));
        if (!c.data.empty())
        {
            const std::string stored = rig.hub.getConfig(c.sensor, c.type);
            EXPECT_EQ(c.data, HubTest::toHex(stored.data(), stored.size()));
        }
    }
}

// A wrong number of values throws, two for a bias or three for a matrix, and the message names the
// setting in its own spelling, 'mmatrix' for "matrix". An overlong custom text returns false
// instead.
TEST(DeviceClientHbxTest, SettingErrors)
{
    ClientRig rig;
    EXPECT_EQ("Invalid arguments: Invalid argument for 'bias' setting",
              runtimeError([&] { rig.client->setSensorSetting(1, "bias", "1 2"); }));
    EXPECT_EQ("Invalid arguments: Invalid argument for 'mmatrix' setting",
              runtimeError([&] { rig.client->setSensorSetting(1, "matrix", "1 0 0"); }));
    // The values are checked before anything goes to the hub.
    EXPECT_EQ(0u, rig.commands());

    // 64 characters are no custom configuration: the base does not know the
    // name either.
    EXPECT_FALSE(rig.client->setSensorSetting(49, "custom", std::string(64, 'c')));
    EXPECT_EQ(0u, rig.commands());

    // Here the command does go out, and the hub's negative result becomes the exception.
    rig.hub.setResult(35, -1);
    EXPECT_EQ("Unspecified error: Fail to set sensor configuration",
              runtimeError([&] { rig.client->setSensorSetting(49, "custom", "x"); }));
}

// The values written first are exact in the hub's fixed-point formats (0.5 is 1024 in Q11), so the
// text read back equals the text set.
TEST(DeviceClientHbxTest, ReadingsTable)
{
    ClientRig rig;
    ASSERT_TRUE(rig.client->setSensorSetting(1, "matrix", "0 1 0 -1 0 0 0 0 1"));
    ASSERT_TRUE(rig.client->setSensorSetting(49, "custom", "hello"));
    ASSERT_TRUE(rig.client->setSensorSetting(1, "bias", "0.5 -1 2"));
    struct Case
    {
        int sensor;
        std::string setting;
        bool result;
        std::string value;
    };
    // Reading is stricter than setting: "Matrix" and "FSR" are refused because of their case. The
    // sensor counts too, as "fsr" is known for sensor 1 but not for sensor 2.
    const std::vector<Case> cases = {
        {1, "matrix", true, "0 1 0 -1 0 0 0 0 1"},
        {1, "mounting_matrix", true, "0 1 0 -1 0 0 0 0 1"},
        {49, "custom", true, "hello"},
        {1, "offsets", true, "0.5 -1 2"},
        {1, "fsr", true, "0 "},
        {2, "fsr", false, ""},
        {1, "FSR", false, ""},
        {1, "Matrix", false, ""},
        {1, "gain", false, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sensor) + " " + c.setting);
        std::string value;
        EXPECT_EQ(c.result, rig.client->getSensorConfig(c.sensor, c.setting, value));
        // A refused reading leaves the string empty.
        EXPECT_EQ(c.value, value);
    }
}

TEST(DeviceClientHbxTest, SensorTypeNames)
{
    const std::uint32_t wakeUp = SENSOR_WAKE_UP_FLAG;
    // The wake-up flag adds _WU to the last name of types 1 and 64 but not to that of type 48, and
    // it never shows in the middle name. 66 is the highest id here with a name; 67 gives empty
    // strings.
    HublineTest::expectSensorTypeNames({
        {48 | wakeUp, "DOUBLE_TAP", "SENSOR_DOUBLE_TAP"},
        {1 | wakeUp, "ACCELEROMETER", "SENSOR_ACCELEROMETER_WU"},
        {0, "", "SENSOR_RESERVED"},
        {31, "OIS_0", "SENSOR_OIS_0"},
        {36, "CUSTOM_PRESSURE", "SENSOR_CUSTOM_PRESSURE"},
        {38, "XT_IMU", "SENSOR_XTIMU"},
        {62, "CUSTOM_BSCD", "SENSOR_CUSTOM_BAC_SC_EE_DIST"},
        {64 | wakeUp, "PRED_QUAT_0", "SENSOR_PRED_QUAT_0_WU"},
        {66, "OIS_1", "SENSOR_OIS_1"},
        {67, "", ""},
    });
    // The lookup by name needs the exact case and the whole name; "OIS" alone does not find OIS_0
    // or OIS_1. An unknown name gives 0, which is also the id of the reserved type.
    EXPECT_EQ(0u, sensor_type_from_name("accelerometer"));
    EXPECT_EQ(66u, sensor_type_from_name("OIS_1"));
    EXPECT_EQ(0u, sensor_type_from_name("OIS"));
}

} // namespace
