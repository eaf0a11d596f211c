// What the device block tests of the KX51xx plug-ins connect to: the bridge
// board with the chip fake behind it on a pseudo-terminal, listed in a fake
// sysfs tree (QB_SYSFS_ROOT) as ttyACM0 of a USB device, and an SDK folder
// that VLTN_CURRENT_SDK_PATH names, on simulated time. The variables the
// device blocks read are restored afterwards.
#pragma once

#include "HubFake/FakeKx5170.h"
#include "RadioFake/PtyPeer.h"
#include "ScopedVariables.h"
#include "TestSupport.h"

#include "DeviceIOTest/FakeSysfs.h"
#include "DeviceIOTest/SimulatedTime.h"

#include <memory>
#include <string>

namespace HubTest
{

class BridgeBench
{
public:
    explicit BridgeBench(HubFake::ChipVariant variant = HubFake::ChipVariant::Kx5170);
    ~BridgeBench();

    // The bridge's information block with its usual limits and the version
    // (major, minor, patch, build; 1.2.3-4 by default).
    static std::string bridgeInfo(const std::string& version = std::string("\x01\x02\x03\x04", 4));

    // The SDK folder, without a trailing "/".
    std::string sdk() const;
    // The board on ttyACM0 of the USB device "vvvv:pppp"; "" plugs nothing.
    // A board that does not answer talks at another baud rate.
    void plugBridge(bool answers = true, const std::string& usb = "03eb:2157",
                    const std::string& info = bridgeInfo());

    DeviceIOTest::SimulatedTime time;
    TestSupport::TempDir sdkFolder;
    DeviceIOTest::FakeSysfs sysfs;
    std::shared_ptr<HubFake::FakeKx5170> chip;
    std::unique_ptr<RadioFake::PtyPeer> peer;

private:
    std::unique_ptr<TestSupport::ScopedVariables> _variables;
};

} // namespace HubTest
