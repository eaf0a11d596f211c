// A KX5170 driver record on the chip fake, reached through the stand-in
// adapter, on simulated time with the driver log captured: the fixture of
// the driver's tests.
#pragma once

#include "Hub/kx51xx.h"
#include "HubFake/DriverLog.h"
#include "HubFake/FakeHostAdapter.h"
#include "HubFake/FakeKx5170.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace HubDriverTest
{

class DriverFixture : public ::testing::Test
{
protected:
    explicit DriverFixture(HubFake::FakeKx5170::Bus bus = HubFake::FakeKx5170::Bus::Spi)
        : _chip(std::make_shared<HubFake::FakeKx5170>(bus, _time.now())),
          _adapter(_chip, bus == HubFake::FakeKx5170::Bus::Spi ? 2 : 1, 4096, 48), _buffer(65536)
    {
        reinit();
    }

    // A new record over the adapter as it is now (limits, bus type).
    void reinit()
    {
        Hub::fillHostSerif(_adapter, _serif);
        kx51xx_init_kx5170(&_device, &_serif, &_callback, _buffer.data(),
                           static_cast<std::uint32_t>(_buffer.size()), 0);
    }

    kx51xx_chip* chip() { return &_device.chip; }
    long long slept() const { return _time.sleptMilliseconds(); }
    // The bytes written to a register, in order, one string per transfer.
    std::vector<std::string> writesTo(std::uint8_t reg) const
    {
        std::vector<std::string> writes;
        for (const auto& t : _adapter.transfers())
            if (t.write && t.reg == reg)
                writes.push_back(t.bytes);
        return writes;
    }
    std::vector<std::size_t> readSizesOf(std::uint8_t reg) const
    {
        std::vector<std::size_t> sizes;
        for (const auto& t : _adapter.transfers())
            if (!t.write && t.reg == reg)
                sizes.push_back(t.bytes.size());
        return sizes;
    }

    DeviceIOTest::SimulatedTime _time;
    HubFake::DriverLog _log;
    std::shared_ptr<HubFake::FakeKx5170> _chip;
    HubFake::FakeHostAdapter _adapter;
    host_serif _serif{};
    device_event_cb _callback{};
    std::vector<std::uint8_t> _buffer;
    kx51xx_device _device{};
};

} // namespace HubDriverTest
