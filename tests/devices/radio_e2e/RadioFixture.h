// What every end-to-end radio test stands on: a fake sysfs root that the
// plug-ins' enumeration reads (QB_SYSFS_ROOT), the stand-in FTDI library
// selected and without devices, a running flow, and the expected values of
// the committed payload tables.
#pragma once

#include "PeerProcess.h"
#include "RadioFlow.h"

#include "BlockTest/WaitFor.h"
#include "DeviceIOTest/FakeSysfs.h"
#include "FakeFtd2xx/FakeLibrary.h"
#include "PodBlockTest/GenerationFixture.h"
#include "RadioFake/ControllerSysfs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RadioEndToEnd
{

using PodBlockTest::podPin;
using PodBlockTest::serialText;

// The serial numbers of the two pods the tests pair, and the rate they stream at.
constexpr unsigned kFirst = 0xA00012;
constexpr unsigned kSecond = 0xA00013;
constexpr int kHz = 100;

// A row of a committed decode table, cell by column name.
using TableRow = std::map<std::string, std::string>;
// Throws std::runtime_error when the table has no row of that name.
TableRow tableRow(const std::string& path, const std::string& name);

// The first values (in storage order) equal, whatever the shape: a sample
// pin's three, or the leading value of a sink's record row.
::testing::AssertionResult sameValues(const CvxMatrixXd& actual, const std::string& expected);

// The write lines of the peer's log ("ctrl 01 1388", "pod A00012 86 0105").
struct LogLine
{
    bool controller;
    unsigned serial;
    int number;
    int value;
};
std::vector<LogLine> parseLog(const std::vector<std::string>& lines);
// The start as the block must make it: frame rate, pods moved to the
// channel, the controller to it, each pod started in turn, then streaming;
// and after that the stop: streaming off, each pod stopped and moved back,
// the controller moved back.
::testing::AssertionResult startsAndStopsInOrder(const std::vector<LogLine>& log,
                                                 const std::vector<unsigned>& pods);

class RadioFixture : public ::testing::Test
{
protected:
    RadioFixture()
    {
        ::setenv("QB_SYSFS_ROOT", sysfs.root().c_str(), 1);
        ftdi.select();
        ftdi.configure({});
        flow = std::make_unique<RadioFlow>();
    }
    ~RadioFixture() override
    {
        flow.reset();
        ::unsetenv("QB_SYSFS_ROOT");
    }

    // The path the peer of controller n links to its pseudo-terminal, and
    // that the fake sysfs lists as ttyACM<n> of a radio controller.
    std::string controllerLink(int n)
    {
        const std::string link = sysfs.root() + "-controller" + std::to_string(n);
        if (_listed.insert({n, link}).second)
            RadioFake::addController(sysfs, n, link);
        return link;
    }
    std::string peerLog(int n) const { return sysfs.root() + "-peer" + std::to_string(n) + ".log"; }

    // Waits until the probe holds count samples; false at the watchdog.
    static bool waitForSamples(const PinProbe& probe, std::size_t count)
    {
        return BlockTest::waitFor([&] { return probe.count() >= count; });
    }

    DeviceIOTest::FakeSysfs sysfs;
    FakeFtd2xx::FakeLibrary ftdi;
    std::unique_ptr<RadioFlow> flow;

private:
    std::map<int, std::string> _listed;
};

} // namespace RadioEndToEnd
