// The Hubline hub played from the bytes of its link: command frames in,
// response frames out; sensor events queued by the test come out before the
// next response or at the next tick. Responses can be delayed, dropped,
// duplicated or corrupted. No I/O, no lock; time comes from the caller.
#pragma once

#include "RadioFake/DeviceModel.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace HublineFake
{

class FakeHub : public RadioFake::DeviceModel
{
public:
    enum class Fault
    {
        None,
        Drop,
        Duplicate,
        Corrupt
    };

    std::string feed(const std::string& bytes, Poco::Timestamp now) override;
    std::string tick(Poco::Timestamp now) override;

    void setWhoAmI(std::uint8_t id) { _whoami = id; }
    void setFirmwareText(const std::string& text) { _firmwareText = text; }
    void setFlowControl(std::int8_t answer) { _flowControl = answer; }
    // The result byte of a command (0 unless set).
    void setResult(std::uint8_t id, std::int8_t result) { _results[id] = result; }
    // Answers a command only after this many milliseconds of the caller's time.
    void setDelay(std::uint8_t id, long milliseconds) { _delays[id] = milliseconds; }
    // Never answers a command.
    void setSilent(std::uint8_t id) { _delays[id] = -1; }
    // Applied to the next response only; Corrupt replaces the frame byte at offset.
    void setFault(Fault fault, std::size_t offset = 0, std::uint8_t value = 0);
    // The length byte of the next answers to command 36 for a configuration type.
    void setConfigLength(std::uint8_t type, std::uint8_t length) { _configLengths[type] = length; }
    // The event payload of the answer to command 33.
    void setDataEvent(const std::string& payload) { _dataEvent = payload; }
    // The sensors whose ping succeeds; the others answer it with -1. Every
    // sensor until set.
    void setSensors(const std::set<std::uint8_t>& sensors);
    // A sensor event payload (status, type, time stamp, data) sent as an asynchronous packet.
    void queueEvent(const std::string& payload);

    // The command packets received so far (header, id, payload).
    const std::vector<std::string>& getCommands() const { return _commands; }
    // The stored configuration of command 35 by sensor and type: its data bytes.
    std::string getConfig(std::uint8_t sensor, std::uint8_t type) const;

    static std::string frame(const std::string& packet);

private:
    struct Pending
    {
        Poco::Timestamp due;
        std::string frame;
    };

    std::string answer(const std::string& packet);
    void schedule(const std::string& response, std::uint8_t id, Poco::Timestamp now);
    std::string takeDue(Poco::Timestamp now);

    std::string _input;
    std::vector<std::string> _commands;
    std::deque<std::string> _events;
    std::deque<Pending> _pending;
    std::uint8_t _whoami = 0x2A;
    std::string _firmwareText = "1.2.3-beta";
    std::int8_t _flowControl = 0;
    std::map<std::uint8_t, std::int8_t> _results;
    std::map<std::uint8_t, long> _delays;
    std::map<std::uint8_t, std::uint8_t> _configLengths;
    std::map<std::uint16_t, std::string> _configs; // sensor << 8 | type
    std::string _dataEvent;
    std::optional<std::set<std::uint8_t>> _sensors;
    Fault _fault = Fault::None;
    std::size_t _faultOffset = 0;
    std::uint8_t _faultValue = 0;
};

} // namespace HublineFake
