// The bridge board on a pseudo-terminal with the adapter opened on it, on
// simulated time and with the driver log captured, for the adapter tests.
#pragma once

#include "Hub/UartSpiBridgeAdapter.h"
#include "HubFake/BridgePeer.h"
#include "HubFake/DriverLog.h"
#include "RadioFake/PtyPeer.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace HubFakeTest
{

// The 15 bytes of an information block.
inline std::string infoBlock(int major, int minor, int patch, int build, std::uint32_t reads,
                             std::uint32_t writes)
{
    std::string info(15, '\0');
    info[2] = static_cast<char>(major);
    info[3] = static_cast<char>(minor);
    info[4] = static_cast<char>(patch);
    info[5] = static_cast<char>(build);
    for (int i = 0; i < 4; ++i)
    {
        info[7 + i] = static_cast<char>(reads >> (24 - 8 * i));
        info[11 + i] = static_cast<char>(writes >> (24 - 8 * i));
    }
    return info;
}

class BridgeFixture : public ::testing::Test
{
protected:
    explicit BridgeFixture(std::uint32_t rate = HubFake::BridgePeer::kDefaultRate,
                           const std::string& info = HubFake::BridgePeer::defaultInfo())
        : _bridge(std::make_shared<HubFake::BridgePeer>(
              std::make_shared<HubFake::BankedRegisters>(), info, rate)),
          _peer(_bridge)
    {
        _adapter.setPort(_peer.slavePath());
    }

    // Runs f on the board while the peer's thread keeps off it.
    template <class F> auto onBridge(F f) { return _peer.withModel<HubFake::BridgePeer>(f); }
    HubFake::BankedRegisters& registers(HubFake::BridgePeer& bridge)
    {
        return static_cast<HubFake::BankedRegisters&>(bridge.target());
    }
    std::string received()
    {
        return onBridge([](HubFake::BridgePeer& b) { return b.received(); });
    }
    void clearReceived()
    {
        onBridge([](HubFake::BridgePeer& b) { b.clearReceived(); });
    }
    // Waits until the program's port holds count unread bytes; false after the limit.
    bool waitUntilWaiting(int count)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (_peer.waitingAtPort() < count)
        {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    DeviceIOTest::SimulatedTime _time;
    HubFake::DriverLog _log;
    std::shared_ptr<HubFake::BridgePeer> _bridge;
    RadioFake::PtyPeer _peer;
    Hub::UartSpiBridgeAdapter _adapter;
};

} // namespace HubFakeTest
