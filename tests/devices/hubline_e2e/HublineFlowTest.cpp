// Each Hubline plug-in as a user runs it: loaded by path into a flow whose
// worker runs, its device block connecting to the fake hub on a
// pseudo-terminal (no firmware image: nothing flashed), an accelerometer and
// a rotation-vector block enabled on the hub and delivering its events,
// until the block disconnects and lets the port go.
#include "RadioFlow.h"
#include "WeftTest/LogCapture.h"

#include "BlockTest/WaitFor.h"
#include "HubTest/EnvironmentSnapshot.h"
#include "HublineFake/FakeHub.h"
#include "RadioFake/PtyPeer.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Environment.h>
#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <climits>
#include <unistd.h>

namespace
{

using HublineFake::FakeHub;
using RadioEndToEnd::RadioFlow;
using RadioEndToEnd::RadioPlugin;

// What differs between the plug-ins under test; the test body is the same for all of them.
struct HublinePlugin
{
    const char* file;
    const char* name;
    const char* version;
    const char* device;
    bool olderEvents; // the HBX4090's layout: status and type in one byte
};

const HublinePlugin kPlugins[] = {
    {"WeftPluginHBX-2.1.0-dev1", "HBX", "2.1.0-dev1", "BlockHBX", false},
    {"WeftPluginHBX4048-1.0.0", "HBX4048", "1.0.0", "BlockHBX4048", false},
    {"WeftPluginHBX4090-1.1.1", "HBX4090", "1.1.1", "BlockHBX4090", true},
};

// Describes one block type of the plug-in, so device and sensor blocks share its file, name and
// version.
RadioPlugin block(const HublinePlugin& plugin, const char* type)
{
    return {plugin.file, plugin.name, type, "", plugin.version};
}

// Low byte first, with negative values in two's complement: 2048 gives 00 08 and -2048 gives 00
// F8.
std::string le16(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// The low half goes first, then the high half: 1500000 is 0x0016E360 and gives 60 E3 16 00.
std::string le32(std::uint32_t value)
{
    return le16(static_cast<int>(value & 0xFFFF)) + le16(static_cast<int>(value >> 16));
}

// A sensor event packet's payload: status and type, the time stamp, the data.
std::string event(const HublinePlugin& plugin, int type, std::uint32_t time,
                  const std::string& data)
{
    // The status is zero in both layouts, so type 11 starts with the single byte 0B in the older
    // one and with 00 0B in the other. The braces make a string of two characters; parentheses
    // would mean a count and a fill character.
    const std::string head = plugin.olderEvents ? std::string(1, static_cast<char>(type))
                                                : std::string{0, static_cast<char>(type)};
    return head + le32(time) + data;
}

// Descriptors of the process that name the file.
int openCount(const std::string& path)
{
    // Each entry of /proc/self/fd is a link to what the descriptor has open, so a file opened
    // twice counts twice.
    int count = 0;
    for (Poco::DirectoryIterator it(std::string("/proc/self/fd")), end; it != end; ++it)
    {
        char target[PATH_MAX];
        // readlink writes no terminating zero, so the string is built from the returned size. A
        // descriptor that cannot be read gives -1 and is passed over.
        const ssize_t size = ::readlink(it->path().c_str(), target, sizeof target - 1);
        if (size > 0 && std::string(target, static_cast<std::size_t>(size)) == path)
            ++count;
    }
    return count;
}

// Looks through the commands received so far for one with this number at index 1 and this sensor
// at index 2. The size test keeps shorter packets from being read past their end. The search runs
// inside withModel, through which the test reaches the hub once the peer has it.
bool hubSaw(RadioFake::PtyPeer& peer, int command, int sensor)
{
    return peer.withModel<FakeHub>(
        [&](FakeHub& hub)
        {
            for (const std::string& packet : hub.getCommands())
                if (packet.size() > 2 && packet[1] == command && packet[2] == sensor)
                    return true;
            return false;
        });
}

// Compares whole texts, so the block's prefix and the final full stop must match too.
bool logged(WeftTest::LogCapture& log, const std::string& text)
{
    for (const std::string& line : log.texts())
        if (line == text)
            return true;
    return false;
}

} // namespace

TEST(HublineFlowTest, ConnectEnableAndStreamThenLetThePortGo)
{
    HubTest::EnvironmentSnapshot environment;
    // Paths that don't exist, so neither an SDK nor the library installed on the machine can
    // affect the result.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/nonexistent/sdk");
    Poco::Environment::set("QB_FTD2XX_LIBRARY", "/nonexistent/libftd2xx.so");
    for (const HublinePlugin& plugin : kPlugins)
    {
        SCOPED_TRACE(plugin.name);
        // Hub, peer, log and flow are new for each plug-in, so commands and log lines of the
        // previous one cannot satisfy these checks.
        auto hub = std::make_shared<FakeHub>();
        // The numbers of the accelerometer and the rotation vector, set before the peer takes the
        // hub over.
        hub->setSensors({1, 11});
        RadioFake::PtyPeer peer(hub);
        WeftTest::LogCapture log;
        RadioFlow flow;
        Weft::Core::Filter& device = flow.addBlock(block(plugin, plugin.device), "hub");
        Weft::Core::Filter& accelerometer =
            flow.addBlock(block(plugin, "BlockAccelerometer"), "acc");
        Weft::Core::Filter& rotation = flow.addBlock(block(plugin, "BlockRotationVector"), "rv");
        flow.link(device, "deviceHandle", accelerometer, "deviceHandle");
        flow.link(device, "deviceHandle", rotation, "deviceHandle");
        RadioEndToEnd::PinProbe& acc = flow.probe(accelerometer, "data");
        RadioEndToEnd::PinProbe& quaternion = flow.probe(rotation, "data");
        RadioEndToEnd::PinProbe& heading = flow.probe(rotation, "headingAccuracy");
        flow.start();

        // Image path and port are set before Connected, since connecting is what uses them.
        RadioFlow::set(device, "FirmwareImagePath", "");
        RadioFlow::set(device, "SerialPort", peer.slavePath());
        ASSERT_NO_THROW(RadioFlow::set(device, "Connected", "1"));
        EXPECT_EQ("1.2.3-beta", RadioFlow::get(device, "FirmwareVersion"));
        RadioFlow::set(accelerometer, "Period", "20");
        RadioFlow::set(rotation, "Period", "20");
        // Started and paced on the hub (commands 25 and 27); events sent
        // before a block has taken its sensor are not the block's.
        EXPECT_TRUE(BlockTest::waitFor(
            [&]
            {
                // Both lines are required, as the two sensors start separately and events for them
                // are queued next.
                return logged(log, "[hub] Sensor Accelerometer started.") &&
                       logged(log, "[hub] Sensor Rotation Vector started.");
            }));
        EXPECT_TRUE(hubSaw(peer, 25, 1) && hubSaw(peer, 25, 11) && hubSaw(peer, 27, 1) &&
                    hubSaw(peer, 27, 11));

        // x 1.0 and z -1.0 (Q11); the quaternion (0, 1, 0, 0) in Q14, heading 1.0 (Q7).
        peer.withModel<FakeHub>(
            [&](FakeHub& h)
            {
                // Three events for each sensor, 20000 microseconds apart, with the rotation vector
                // 10000 behind the accelerometer, so that times mixed up between the blocks would
                // show.
                for (std::uint32_t i = 0; i < 3; ++i)
                {
                    h.queueEvent(event(plugin, 1, 1500000 + 20000 * i,
                                       le16(2048) + le16(0) + le16(-2048) + "\x03"));
                    h.queueEvent(
                        event(plugin, 11, 1510000 + 20000 * i,
                              le16(0) + le16(16384) + le16(0) + le16(0) + le16(128) + "\x02"));
                }
                return 0;
            });
        // The pins are filled separately, so all three are awaited; the loop below then finds
        // indexes 0 to 2 in each list.
        ASSERT_TRUE(BlockTest::waitFor(
            [&] { return acc.count() >= 3 && quaternion.count() >= 3 && heading.count() >= 3; }));
        const auto accSamples = acc.samples();
        const auto quaternions = quaternion.samples();
        const auto headings = heading.samples();
        for (std::size_t i = 0; i < 3; ++i)
        {
            // The hub's microseconds come out as seconds: 1500000 + 20000 x 2 is 1.54 for the last
            // event. The time is thus the event's own and not that of its arrival.
            EXPECT_DOUBLE_EQ(1.5 + 0.02 * static_cast<double>(i), accSamples[i].time);
            ASSERT_EQ(3, accSamples[i].value.cols());
            EXPECT_FLOAT_EQ(1.0f, static_cast<float>(accSamples[i].value(0, 0)));
            EXPECT_FLOAT_EQ(-1.0f, static_cast<float>(accSamples[i].value(0, 2)));
            EXPECT_DOUBLE_EQ(1.51 + 0.02 * static_cast<double>(i), quaternions[i].time);
            ASSERT_EQ(4, quaternions[i].value.cols());
            // The second component carries the rotation: 16384 / 2^14 is 1.
            EXPECT_FLOAT_EQ(1.0f, static_cast<float>(quaternions[i].value(0, 1)));
            // Exactly equal, because the quaternion and its heading accuracy come from the same
            // event.
            EXPECT_EQ(quaternions[i].time, headings[i].time);
            EXPECT_FLOAT_EQ(1.0f, static_cast<float>(headings[i].value(0, 0)));
        }

        // The peer keeps the slave side open itself, so one descriptor remains when the block has
        // let go of its own.
        EXPECT_EQ(2, openCount(peer.slavePath())) << "the peer's and the port's";
        RadioFlow::set(device, "Connected", "0");
        // Counted without waiting: the port must be closed by the time setting Connected returns.
        EXPECT_EQ(1, openCount(peer.slavePath())) << "only the peer's";
        // The hub's firmware was stopped (command 19) before the port closed.
        EXPECT_EQ(19,
                  peer.withModel<FakeHub>([](FakeHub& h) { return h.getCommands().back()[1]; }));
        flow.stop();
    }
}

// Blocks of two plug-ins carry different pin types: the engine refuses the link.
TEST(HublineFlowTest, ASensorOfAnotherPluginCannotBeLinked)
{
    HubTest::EnvironmentSnapshot environment;
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/nonexistent/sdk");
    RadioFlow flow;
    // The flow is never started and nothing connects, as the link is judged when it is made.
    Weft::Core::Filter& device = flow.addBlock(block(kPlugins[0], "BlockHBX"), "hub");
    for (const HublinePlugin& other : {kPlugins[1], kPlugins[2]})
    {
        SCOPED_TRACE(other.name);
        // The plug-in's name is added to keep block names distinct within the flow, as in
        // accHBX4048 and accHBX4090.
        Weft::Core::Filter& sensor =
            flow.addBlock(block(other, "BlockAccelerometer"), std::string("acc") + other.name);
        EXPECT_THROW(flow.link(device, "deviceHandle", sensor, "deviceHandle"), Poco::Exception);
    }
    // The same pin names link within one plug-in, so the refusals above are due to the other
    // plug-in and not to a wrong name.
    Weft::Core::Filter& own = flow.addBlock(block(kPlugins[0], "BlockAccelerometer"), "own");
    EXPECT_NO_THROW(flow.link(device, "deviceHandle", own, "deviceHandle"));
}
