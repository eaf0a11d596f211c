// The device client on a line that plays the hub model in process, on
// simulated time, for both builds of the client.
#pragma once

#include "HublineTestRig.h"

#include "Hub/DeviceClientHbx.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace HublineTest
{

// The line as a test double: the hub model in process, on simulated time.
class LoopLine : public Hub::UartHostAdapter
{
public:
    explicit LoopLine(HublineFake::FakeHub& hub) : _hub(hub) {}

    void open() override
    {
        _open = true;
        _openFlow = _flow;
        _opens.push_back(_flow);
    }
    void close() override { _open = false; }
    int read(std::uint8_t* buffer, std::uint32_t capacity) override
    {
        if (_failing)
            throw TransportExcept();
        _inbound += _hub.tick(Poco::DeviceIO::Clock::now());
        const std::size_t count = std::min<std::size_t>(capacity, _inbound.size());
        std::memcpy(buffer, _inbound.data(), count);
        _inbound.erase(0, count);
        return static_cast<int>(count);
    }
    int write(const std::uint8_t* buffer, std::uint32_t length) override
    {
        _writeFlows.push_back(_open ? _openFlow : -1);
        _inbound += _hub.feed(std::string(reinterpret_cast<const char*>(buffer), length),
                              Poco::DeviceIO::Clock::now());
        return static_cast<int>(length);
    }
    void setFlowControl(int mode) override { _flow = mode; }

    bool isOpen() const { return _open; }
    // Reads throw as a line that went away.
    void setFailing(bool failing) { _failing = failing; }
    // The flow-control mode of every open, and the one the line was opened
    // with at every write (-1: closed).
    const std::vector<int>& opens() const { return _opens; }
    const std::vector<int>& writeFlows() const { return _writeFlows; }

private:
    HublineFake::FakeHub& _hub;
    std::string _inbound;
    bool _open = false;
    bool _failing = false;
    int _flow = 0;
    int _openFlow = -1;
    std::vector<int> _opens;
    std::vector<int> _writeFlows;
};

struct ClientRig
{
    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log{5};
    HublineFake::FakeHub hub;
    LoopLine* line = nullptr;
    std::unique_ptr<Hub::DeviceClientHbx> client;

    explicit ClientRig(const std::string& portName = "")
    {
        auto owned = std::make_unique<LoopLine>(hub);
        line = owned.get();
        client = std::make_unique<Hub::DeviceClientHbx>(portName, std::move(owned));
    }

    std::size_t commands() const { return hub.getCommands().size(); }
};

inline std::string runtimeError(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "(nothing thrown)";
}

// One row of a sensor-type names table: the id (with bit 31 for wake-up)
// and its two names.
struct NameCase
{
    std::uint32_t id;
    const char* name;
    const char* enumName;
};

inline void expectSensorTypeNames(const std::vector<NameCase>& cases)
{
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.name, sensor_type_name(c.id)) << c.id;
        EXPECT_STREQ(c.enumName, sensor_type_enum_name(c.id)) << c.id;
    }
}

} // namespace HublineTest
