// The KX5170 client on the chip fake through the stand-in adapter, on
// simulated time, with the driver log captured and image files in a
// temporary folder: the fixture of the real clients' tests.
#pragma once

#include "Hub/DeviceClientKx5170.h"
#include "HubClientTestSupport.h"
#include "HubFake/DriverLog.h"
#include "HubFake/FakeHostAdapter.h"
#include "HubFake/FakeKx5170.h"
#include "TestSupport.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace HubClientTest
{

class Kx51xxClientFixture : public ::testing::Test
{
public:
    Kx51xxClientFixture() { fresh(); }

    // A new chip, adapter and client (no images).
    void fresh()
    {
        client.reset();
        adapter.reset();
        chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, time.now());
        adapter = std::make_unique<HubFake::FakeHostAdapterClient>(chip);
        adapter->open();
        makeClient("", "", "");
    }
    void makeClient(const std::string& flash, const std::string& sram, const std::string& kpx4)
    {
        client.reset();
        client = std::make_unique<Hub::DeviceClientKx5170>(*adapter, flash, sram, kpx4, true);
    }
    // Lines of the log that hold the text.
    long countLines(const std::string& text) const
    {
        const auto lines = log.lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line)
                             { return line.find(text) != std::string::npos; });
    }

    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log{5};
    TestSupport::TempDir dir;
    std::shared_ptr<HubFake::FakeKx5170> chip;
    std::unique_ptr<HubFake::FakeHostAdapterClient> adapter;
    std::unique_ptr<Hub::DeviceClientKx5170> client;
};

} // namespace HubClientTest
