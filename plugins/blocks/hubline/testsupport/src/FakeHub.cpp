/*
 * Turns the bytes written to the hub into command packets and gives back the framed bytes the hub
 * would send. feed() cuts complete frames from the input it has gathered, records each accepted
 * command, and passes the reply built by answer() to schedule(), which applies delay and fault and
 * queues it. takeDue() then collects what may leave now, for feed() and tick() alike. Time must be
 * passed in on each call, since a delayed reply stays queued until a later call brings a time at
 * or after its due time.
 */
#include "HublineFake/FakeHub.h"

namespace HublineFake
{

namespace
{
const std::uint8_t ResponseHeader = 0x43;
const std::uint8_t EventHeader = 0x83;
const std::uint8_t EventId = 48;

char byte(int value)
{
    return static_cast<char>(static_cast<std::uint8_t>(value));
}
} // namespace

// Puts 55 AA and the packet size, low byte first, in front: a packet of 5 bytes starts with 55 AA
// 05 00.
std::string FakeHub::frame(const std::string& packet)
{
    std::string out;
    out += byte(0x55);
    out += byte(0xAA);
    out += byte(packet.size() & 0xFF);
    out += byte(packet.size() >> 8);
    return out + packet;
}

void FakeHub::setFault(Fault fault, std::size_t offset, std::uint8_t value)
{
    _fault = fault;
    _faultOffset = offset;
    _faultValue = value;
}

void FakeHub::queueEvent(const std::string& payload)
{
    _events.push_back(std::string() + byte(EventHeader) + byte(EventId) + payload);
}

void FakeHub::setSensors(const std::set<std::uint8_t>& sensors)
{
    _sensors = sensors;
}

std::string FakeHub::getConfig(std::uint8_t sensor, std::uint8_t type) const
{
    // Sensor 2 with type 3 has the key 0x0203, the same form command 35 stores under.
    auto it = _configs.find(static_cast<std::uint16_t>(sensor << 8 | type));
    return it == _configs.end() ? std::string() : it->second;
}

// The packet must have at least two bytes, which feed() checks before calling. The sensor is read
// as 0 when the packet ends before it.
std::string FakeHub::answer(const std::string& packet)
{
    const std::uint8_t id = static_cast<std::uint8_t>(packet[1]);
    const std::uint8_t sensor = packet.size() > 2 ? static_cast<std::uint8_t>(packet[2]) : 0;
    auto result = _results.count(id) ? _results[id] : 0;
    // A sensor outside the set fails its ping even if setResult() gave command 23 another result.
    if (id == 23 && _sensors && !_sensors->count(sensor))
        result = -1;
    std::string reply = std::string() + byte(ResponseHeader) + byte(id);
    switch (id)
    {
    case 16:
        return reply + byte(_whoami);
    case 22:
    {
        std::string text = _firmwareText;
        // Pads a short text with zeros and cuts a long one, so the reply keeps its fixed size.
        text.resize(16, '\0');
        return reply + text;
    }
    case 34:
        return reply + byte(_flowControl);
    case 31:
        return reply + byte(result) + byte(sensor) + std::string(7, '\0');
    case 33:
    {
        std::string data = _dataEvent;
        data.resize(70, '\0');
        return reply + byte(result) + data;
    }
    case 35:
        // Five bytes of header and 64 of data make 69. A shorter packet gets the same reply but
        // stores nothing.
        if (packet.size() >= 69)
        {
            const std::uint8_t type = static_cast<std::uint8_t>(packet[3]);
            const std::uint8_t length = static_cast<std::uint8_t>(packet[4]);
            // Type 3 stores six bytes whatever its length byte says; for other types, substr stops
            // at the end of the packet if the length runs past it.
            _configs[static_cast<std::uint16_t>(sensor << 8 | type)] =
                type == 3 ? packet.substr(5, 6) : packet.substr(5, length);
        }
        return reply + byte(result);
    case 36:
    {
        const std::uint8_t type = packet.size() > 3 ? static_cast<std::uint8_t>(packet[3]) : 0;
        std::string stored = getConfig(sensor, type);
        std::string data = type == 3 ? byte(sensor) + stored : stored;
        // For type 3 the length is fixed at 12, though the sensor and the stored data take up to 7
        // bytes; the zeros added below fill the rest.
        std::uint8_t length = type == 3 ? 12 : static_cast<std::uint8_t>(stored.size());
        // The override changes the length byte alone, so a test can announce a length that does
        // not match the data.
        if (_configLengths.count(type))
            length = _configLengths[type];
        data.resize(65, '\0');
        return reply + byte(result) + byte(type) + byte(length) + data;
    }
    default:
        return reply + byte(result);
    }
}

void FakeHub::schedule(const std::string& response, std::uint8_t id, Poco::Timestamp now)
{
    const long delay = _delays.count(id) ? _delays[id] : 0;
    // A silent command leaves before the fault is taken, so a pending fault waits for the next
    // command that is answered.
    if (delay < 0)
        return;
    std::string out = frame(response);
    const Fault fault = _fault;
    _fault = Fault::None;
    switch (fault)
    {
    case Fault::Drop:
        return;
    case Fault::Corrupt:
        // The offset counts from the start of the frame: 0 and 1 are the start bytes, 2 and 3 the
        // length. An offset past the end leaves the frame as it is but still uses up the fault.
        if (_faultOffset < out.size())
            out[_faultOffset] = byte(_faultValue);
        break;
    case Fault::Duplicate:
        out += out;
        break;
    case Fault::None:
        break;
    }
    // Poco counts in microseconds, so a delay of 5 becomes 5000.
    _pending.push_back({now + Poco::Timestamp::TimeDiff(delay) * 1000, out});
}

std::string FakeHub::takeDue(Poco::Timestamp now)
{
    std::string out;
    while (!_events.empty())
    {
        out += frame(_events.front());
        _events.pop_front();
    }
    // The front of the queue alone is tested, so replies keep the order of their commands: a
    // delayed one holds back those behind it, even if they are due.
    while (!_pending.empty() && _pending.front().due <= now)
    {
        out += _pending.front().frame;
        _pending.pop_front();
    }
    return out;
}

std::string FakeHub::feed(const std::string& bytes, Poco::Timestamp now)
{
    _input += bytes;
    for (;;)
    {
        // Hunt for a frame start; anything before it is line noise.
        const std::size_t start = _input.find("\x55\xAA");
        if (start == std::string::npos)
        {
            // The last byte is kept because it may be the 55 of a start whose AA comes with the
            // next call.
            _input.erase(0, _input.empty() ? 0 : _input.size() - 1);
            break;
        }
        _input.erase(0, start);
        if (_input.size() < 4)
            break;
        const std::size_t length =
            static_cast<std::uint8_t>(_input[2]) | static_cast<std::uint8_t>(_input[3]) << 8;
        if (_input.size() < 4 + length)
            break;
        const std::string packet = _input.substr(4, length);
        // The frame is removed before its content is checked, so a packet that is refused cannot
        // be found again and stall the loop.
        _input.erase(0, 4 + length);
        if (packet.size() < 2 || static_cast<std::uint8_t>(packet[0]) != 0x03)
            continue;
        _commands.push_back(packet);
        schedule(answer(packet), static_cast<std::uint8_t>(packet[1]), now);
    }
    return takeDue(now);
}

std::string FakeHub::tick(Poco::Timestamp now)
{
    return takeDue(now);
}

} // namespace HublineFake
