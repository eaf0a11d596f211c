// The sensor-hub plug-in as a user runs it: loaded by path into a flow whose
// worker runs, its device block connecting through the bridge board (the
// fake_hub_bridge program, its pseudo-terminal found as ttyACM0 under a fake
// sysfs root) to the chip fake, and an accelerometer block delivering the chip's samples, recorded
// and replayed, until the board goes away.
#include "RadioFlow.h"

#include "RadioFake/PeerProgram.h"
#include "TestSupport.h"
#include "WeftTest/LogCapture.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "Weft/Core/EnumProperty.h"

#include <Poco/Environment.h>
#include <Poco/File.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace
{

using RadioEndToEnd::RadioFlow;

// Both blocks come from the same plug-in file, so the device's handle can be linked to the
// accelerometer.
const RadioEndToEnd::RadioPlugin kHubDevice{"WeftPluginKX5170-3.1.0-dev1", "KX5170", "BlockKX5170",
                                            "", "3.1.0-dev1"};
const RadioEndToEnd::RadioPlugin kHubAccelerometer{"WeftPluginKX5170-3.1.0-dev1", "KX5170",
                                                   "BlockAccelerometer", "", "3.1.0-dev1"};

// Generous: connecting boots the chip over the pseudo-terminal.
bool waitFor(const std::function<bool()>& condition, std::chrono::seconds limit)
{
    // The condition is tested before the clock, so it runs at least once even with a limit of
    // zero. The steady clock keeps changes of the system time from shortening or stretching the
    // wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Points the plug-in at the test's SDK directory and sysfs tree for one scope. The destructor also
// runs when an ASSERT leaves the test early; it removes the variables and does not bring back
// earlier values.
class ScopedEnvironment
{
public:
    ScopedEnvironment(const std::string& sdk, const std::string& sysfs)
    {
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", sdk);
        Poco::Environment::set("QB_SYSFS_ROOT", sysfs);
    }
    ~ScopedEnvironment()
    {
        ::unsetenv("VLTN_CURRENT_SDK_PATH");
        ::unsetenv("QB_SYSFS_ROOT");
    }
};

} // namespace

TEST(HubFlowTest, ConnectStreamAndLoseTheBoard)
{
    // Declared first and so destroyed last: the directory outlasts the flow, which reads the
    // images from it and records into it.
    TestSupport::TempDir sdk;
    Poco::File(sdk.file("bin")).createDirectories();
    sdk.write("bin/default.flash.m0.bin", std::string(64, '\x5A'));
    sdk.write("bin/default.sram.m0.bin", std::string(32, '\x33'));
    sdk.write("bin/default.sram.kpx4.bin", std::string(16, '\x44'));
    sdk.write("arduino-bridge-1.0.0-0.bin", "the board's own version: no flash");

    DeviceIOTest::FakeSysfs sysfs;
    sysfs.tty("ttyACM0", sysfs.usbDevice("1-1", "03eb", "2157") / "1-1:1.0");
    // Must exist before the bridge program starts, as its --link argument names a path in this
    // directory.
    Poco::File(sysfs.root() + "/dev").createDirectories();
    // Accelerometer and magnetometer; x, y, z of 2048, 0, -2048 counts.
    auto peer = std::make_unique<RadioFake::PeerProgram>(
        FAKE_HUB_BRIDGE, std::vector<std::string>{"--sensors", "1,2", "--sample",
                                                  "1:00080000"
                                                  "00F8",
                                                  "--link", sysfs.root() + "/dev/ttyACM0"});
    ASSERT_TRUE(peer->ready()) << peer->printed();
    const std::string sdkPath = sdk.file("").substr(0, sdk.file("").size() - 1);
    // Set before the flow loads a block, and declared before the flow so that the variables
    // outlive it.
    ScopedEnvironment environment(sdkPath, sysfs.root());
    WeftTest::LogCapture log;

    RadioFlow flow;
    Weft::Core::Filter& device = flow.addBlock(kHubDevice, "hub");
    Weft::Core::Filter& accelerometer = flow.addBlock(kHubAccelerometer, "acc");
    // Linked before the device connects; the accelerometer reaches the chip through this handle.
    flow.link(device, "deviceHandle", accelerometer, "deviceHandle");
    RadioEndToEnd::PinProbe& data = flow.probe(accelerometer, "data");
    flow.start();

    ASSERT_NO_THROW(RadioFlow::set(device, "Connected", "1"));
    EXPECT_EQ(RadioFlow::get(device, "HostAdapter"), "SPI_Bridge");
    EXPECT_EQ(RadioFlow::get(device, "FirmwareVersion"), "3.1.0-dev");
    const auto& available = dynamic_cast<const Weft::Core::EnumProperty<std::string>&>(
        device.getProperty("AvailableSensors"));
    // The names that sensor numbers 1 and 2, given to the bridge program, are listed under.
    EXPECT_EQ(available.getChoices(), (std::vector<std::string>{"Accelerometer", "Magnetometer"}));
    RadioFlow::set(accelerometer, "Period", "20");
    RadioFlow::set(accelerometer, "Enabled", "1");
    ASSERT_TRUE(waitFor([&] { return data.count() >= 5; }, std::chrono::seconds(30)));
    const auto samples = data.samples();
    // The sample 00080000 00F8 is three little-endian 16-bit values: 00 08 is 2048, 00 00 is 0 and
    // 00 F8 is -2048. Expecting 1 and -1 means 2048 counts to the unit.
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        ASSERT_EQ(samples[i].value.cols(), 3);
        EXPECT_FLOAT_EQ(static_cast<float>(samples[i].value(0, 0)), 1.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(samples[i].value(0, 2)), -1.0f);
        // Strictly later each time, although the values are identical, so a repeated event would
        // be noticed.
        if (i > 0)
            EXPECT_GT(samples[i].time, samples[i - 1].time) << "the events' own times";
    }

    // Recorded while connected, replayed from the file with the same values and times.
    const std::string recording = sdk.file("recording.csv");
    // The file is named before recording is switched on.
    RadioFlow::set(device, "RecordFile", recording);
    RadioFlow::set(device, "Record", "1");
    // Counted after recording began, so the five further samples arrive while the file is being
    // written.
    const std::size_t before = data.count();
    ASSERT_TRUE(waitFor([&] { return data.count() >= before + 5; }, std::chrono::seconds(30)));
    RadioFlow::set(device, "Record", "0");
    RadioFlow::set(device, "Connected", "0");
    // Collected after the disconnect and before the probe is cleared. It also holds times from
    // before the recording, which does no harm: a replayed time just has to be among them.
    std::set<double> liveTimes;
    for (const auto& sample : data.samples())
        liveTimes.insert(sample.time);
    // Emptied so that the counts and samples below come from the replay alone.
    data.clear();
    RadioFlow::set(device, "DataSource", "1");
    RadioFlow::set(device, "ReplayFile", recording);
    RadioFlow::set(device, "Replay", "1");
    ASSERT_TRUE(waitFor([&] { return data.count() >= 3; }, std::chrono::seconds(30)));
    for (const auto& sample : data.samples())
    {
        // Compared as exact doubles, so writing the times to the file and reading them back must
        // not change them.
        EXPECT_EQ(liveTimes.count(sample.time), 1u) << sample.time;
        EXPECT_FLOAT_EQ(static_cast<float>(sample.value(0, 0)), 1.0f);
        EXPECT_FLOAT_EQ(static_cast<float>(sample.value(0, 2)), -1.0f);
    }
    RadioFlow::set(device, "Replay", "0");
    // Back to the live source before reconnecting, so that losing the board is tested on a real
    // connection.
    RadioFlow::set(device, "DataSource", "0");
    ASSERT_NO_THROW(RadioFlow::set(device, "Connected", "1"));

    // The board pulled out: the block reports it and lets go; the flow goes on.
    ::kill(peer->id(), SIGKILL);
    // Nobody sets the property here: the block must notice the loss and reset it itself, which
    // takes a moment and is therefore polled.
    EXPECT_TRUE(waitFor([&] { return RadioFlow::get(device, "Connected") == "0"; },
                        std::chrono::seconds(30)));
    // Taken after the disconnect, so more than ten further passes show that the worker outlived
    // the loss.
    const long passes = flow.passes();
    EXPECT_TRUE(waitFor([&] { return flow.passes() > passes + 10; }, std::chrono::seconds(30)));
    EXPECT_TRUE(flow.isStarted());
    // Looks for an error whose text starts with the block's name in the flow, which ties the
    // report to the device block and not to another source.
    bool reported = false;
    for (const auto& line : log.lines())
        reported = reported ||
                   (line.priority == Poco::Message::PRIO_ERROR && line.text.find("[hub] ") == 0);
    EXPECT_TRUE(reported);
    flow.stop();
}
