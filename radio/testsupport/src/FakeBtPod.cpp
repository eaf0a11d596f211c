/*
 * Plays a Bluetooth pod that answers register commands and streams data frames by the clock. Bytes
 * given to feed() collect in _input until a whole 8-byte command is there, which execute() answers
 * from the register map. tick() returns what waits in _outbox and then the frames that have come
 * due. Both sides share the registers: a write that starts streaming also sets the time from which
 * frames() counts.
 */
#include "RadioFake/FakeBtPod.h"

#include <Poco/Exception.h>

namespace RadioFake
{
namespace
{

const std::string kBtPrefix("\x55\xAA\x55\xAA", 4);
constexpr int kBtWrite = 2;
constexpr int kBtRead = 3;
// A reader that stops for long gets the frames of this many periods at most.
constexpr int kMaxBtFramePeriods = 64;

std::string bodyOf(int code, int number, int value)
{
    return std::string{static_cast<char>(code), static_cast<char>(number),
                       static_cast<char>((value >> 8) & 0xFF), static_cast<char>(value & 0xFF)};
}

} // namespace

FakeBtPod::FakeBtPod(Kind kind, int major, int minor) : _kind(kind)
{
    // Only numbers put into the map here exist for the driver: execute() stays silent on others,
    // while reg() reads them as 0.
    for (int number : {0x81, 0x83, 0x86, 0x89, 0x9A, 0x8B})
        _registers[number] = 0;
    _registers[0x80] = (major & 0xF) << 4 | (minor & 0xF);
}

FakeBtPod::Kind FakeBtPod::kindFromName(const std::string& name)
{
    if (name == "vktnrplz")
        return Kind::VKTNRPLz;
    if (name == "t2")
        return Kind::Tumblet2;
    throw Poco::InvalidArgumentException("no Bluetooth pod kind (vktnrplz, t2)", name);
}

std::string FakeBtPod::dataFrame(const std::string& payload, int id)
{
    return kBtPrefix + static_cast<char>(id) + payload;
}

int FakeBtPod::reg(int number) const
{
    const auto found = _registers.find(number);
    return found == _registers.end() ? 0 : found->second;
}

std::vector<std::string> FakeBtPod::takeRequests()
{
    std::vector<std::string> taken;
    taken.swap(_requests);
    return taken;
}

// The sample is padded with zeros or cut to payloadSize(), so a frame has the right length
// whatever sample was set. The frame number goes high byte first and wraps from 0xFFFF to 0.
std::string FakeBtPod::nextPayload()
{
    std::string payload{static_cast<char>(_frameKind), static_cast<char>(_frameNumber >> 8),
                        static_cast<char>(_frameNumber & 0xFF)};
    payload += _sample;
    payload.resize(static_cast<std::size_t>(payloadSize()), '\0');
    _frameNumber = (_frameNumber + 1) & 0xFFFF;
    return payload;
}

std::string FakeBtPod::feed(const std::string& bytes, Poco::Timestamp now)
{
    // Bytes that arrive while the pod is silent are dropped, not kept for later.
    if (_silent)
        return {};
    _input += bytes;
    std::string out;
    for (;;)
    {
        const std::size_t start = _input.find(kBtPrefix);
        if (start == std::string::npos)
        {
            // Keep what may begin a prefix.
            if (_input.size() > kBtPrefix.size())
                _input.erase(0, _input.size() - kBtPrefix.size());
            break;
        }
        // The command is still incomplete: what precedes its prefix goes, the rest waits for the
        // next feed().
        if (_input.size() < start + 8)
        {
            _input.erase(0, start);
            break;
        }
        const std::string body = _input.substr(start + 4, 4);
        _input.erase(0, start + 8);
        _requests.push_back(body);
        // Without the cast to unsigned char, register 0x81 would come out negative where char is
        // signed and would not be found in the map.
        const auto byte = [&body](int at) { return static_cast<unsigned char>(body[at]); };
        out += execute(byte(0), byte(1), byte(2) << 8 | byte(3), now);
    }
    return out;
}

std::string FakeBtPod::execute(int code, int number, int value, Poco::Timestamp now)
{
    const auto found = _registers.find(number);
    if (found == _registers.end())
        return {};
    if (code == kBtRead)
        return kBtPrefix + bodyOf(kBtRead, number, found->second);
    if (code != kBtWrite)
        return {};
    if (number == 0x80 || number == 0x89 || number == 0x9A)
        return kBtPrefix + bodyOf(code, number, value); // read-only: echoed, kept
    const bool wasStreaming = isStreaming();
    found->second = value & 0xFFFF;
    // Only the change from stopped to streaming restarts the clock, so the first frame comes one
    // period later and further writes during streaming do not shift the schedule.
    if (!wasStreaming && isStreaming())
        _framesDue = now;
    return kBtPrefix + bodyOf(code, number, value);
}

std::string FakeBtPod::tick(Poco::Timestamp now)
{
    if (_silent)
        return {};
    std::string out;
    out.swap(_outbox);
    return out + frames(now);
}

std::string FakeBtPod::frames(Poco::Timestamp now)
{
    // Adding 0.5 rounds to the nearest microsecond instead of cutting off the fraction.
    const long long period = static_cast<long long>(reg(0x81) * periodUnitMicroseconds() + 0.5);
    if (!isStreaming() || !_autoFrames || period <= 0)
        return {};
    std::string out;
    int periods = 0;
    while (now - _framesDue >= period)
    {
        if (++periods > kMaxBtFramePeriods)
        {
            _framesDue = now;
            break;
        }
        // Advancing by the period rather than to now keeps the remainder: with a 10000 microsecond
        // period, a tick 25000 after the start sends two frames and leaves 5000 towards the third.
        _framesDue += period;
        out += dataFrame(nextPayload());
    }
    return out;
}

} // namespace RadioFake
