// A driver record of a chip variant (the KX5170 unless said) on the chip
// fake of the same variant, reached through the stand-in adapter, on
// simulated time with the driver log captured: the fixture of the driver's
// tests.
#pragma once

#include "Hub/kx51xx.h"
#include "HubFake/DriverLog.h"
#include "HubFake/FakeHostAdapter.h"
#include "HubFake/FakeKx5170.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace HubDriverTest
{

class DriverFixture : public ::testing::Test
{
protected:
    explicit DriverFixture(HubFake::FakeKx5170::Bus bus = HubFake::FakeKx5170::Bus::Spi,
                           const kx51xx_variant& variant = kx51xx_kx5170_variant,
                           HubFake::ChipVariant fake = HubFake::ChipVariant::Kx5170)
        : _variant(&variant), _chip(std::make_shared<HubFake::FakeKx5170>(bus, _time.now(), fake)),
          _adapter(_chip, bus == HubFake::FakeKx5170::Bus::Spi ? 2 : 1, 4096, 48), _buffer(65536)
    {
        reinit();
    }

    // A new record over the adapter as it is now (limits, bus type).
    void reinit()
    {
        Hub::fillHostSerif(_adapter, _serif);
        _callback.function = &DriverFixture::keepEvent;
        _callback.user = this;
        kx51xx_init_variant(&_device, _variant, &_serif, &_callback, _buffer.data(),
                            static_cast<std::uint32_t>(_buffer.size()), 0);
    }
    // A booted chip whose command traffic starts afresh.
    void boot()
    {
        ASSERT_EQ(kx51xx_setup(&_device), 0) << _log.text();
        _log.clear();
        _events.clear();
    }
    // The frames the firmware carried out since the boot.
    std::vector<HubFake::FakeFirmware::Command> commandsSinceBoot() const
    {
        const auto& all = _chip->firmware().commands();
        return std::vector<HubFake::FakeFirmware::Command>(all.begin() + 3, all.end());
    }

    // An image through the table's load entry.
    std::int32_t loadImage(int kind, const std::vector<std::uint8_t>& bytes, int verify = 1,
                           int force = 0)
    {
        return _device.device.ops->load(&_device, kind, bytes.data(),
                                        static_cast<std::uint32_t>(bytes.size()), verify, force);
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

    static void keepEvent(const SensorEvent* event, void* user)
    {
        static_cast<DriverFixture*>(user)->_events.push_back(*event);
    }

    const kx51xx_variant* _variant;
    DeviceIOTest::SimulatedTime _time;
    HubFake::DriverLog _log;
    std::shared_ptr<HubFake::FakeKx5170> _chip;
    HubFake::FakeHostAdapter _adapter;
    host_serif _serif{};
    device_event_cb _callback{};
    std::vector<std::uint8_t> _buffer;
    kx51xx_device _device{};
    std::vector<SensorEvent> _events;
};

// Image bytes that differ from their neighbours, one pattern per seed.
inline std::vector<std::uint8_t> patternImage(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

// A field of an event's payload.
template <class T> T payloadAt(const SensorEvent& event, std::size_t offset)
{
    T value;
    std::memcpy(&value, event.payload + offset, sizeof value);
    return value;
}

} // namespace HubDriverTest
