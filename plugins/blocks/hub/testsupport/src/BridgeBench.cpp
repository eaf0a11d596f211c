#include "HubTest/BridgeBench.h"

#include "HubFake/BridgePeer.h"

#include <Poco/File.h>

namespace HubTest
{

BridgeBench::BridgeBench(HubFake::ChipVariant variant)
    : chip(
          std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, time.now(), variant))
{
    Poco::File(sdkFolder.file("bin")).createDirectories();
    _variables = std::make_unique<TestSupport::ScopedVariables>(
        std::vector<std::string>{"VLTN_CURRENT_SDK_PATH", "QB_SYSFS_ROOT", "QB_HUB_BRIDGE_USB_IDS",
                                 "VLTN_KESTREL_LOG_LEVEL"},
        std::map<std::string, std::string>{{"VLTN_CURRENT_SDK_PATH", sdk()},
                                           {"QB_SYSFS_ROOT", sysfs.root()}});
}

BridgeBench::~BridgeBench()
{
    peer.reset();
}

std::string BridgeBench::bridgeInfo(const std::string& version)
{
    std::string info = HubFake::BridgePeer::defaultInfo();
    info.replace(2, 4, version);
    return info;
}

std::string BridgeBench::sdk() const
{
    const std::string path = sdkFolder.file("");
    return path.substr(0, path.size() - 1);
}

void BridgeBench::plugBridge(bool answers, const std::string& usb, const std::string& info)
{
    if (usb.empty())
        return;
    peer = std::make_unique<RadioFake::PtyPeer>(std::make_shared<HubFake::BridgePeer>(
        chip, info, answers ? HubFake::BridgePeer::kDefaultRate : 1234));
    sysfs.tty("ttyACM0", sysfs.usbDevice("1-1", usb.substr(0, 4), usb.substr(5)) / "1-1:1.0");
    sysfs.devNode("ttyACM0", peer->slavePath());
}

} // namespace HubTest
