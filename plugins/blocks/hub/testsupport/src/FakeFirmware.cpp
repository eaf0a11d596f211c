#include "HubFake/FakeFirmware.h"

#include "HubFake/Packets.h"

#include <algorithm>
#include <cstring>

namespace HubFake
{
namespace
{

std::int32_t s32(const std::string& payload, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<std::uint8_t>(payload[at + i]);
    return static_cast<std::int32_t>(value);
}

std::uint16_t u16(const std::string& payload, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(payload[at]) |
                                      static_cast<std::uint8_t>(payload[at + 1]) << 8);
}

} // namespace

FakeFirmware::FakeFirmware(Poco::Timestamp start, ChipVariant variant)
    : _start(start), _variant(variant)
{
    setVersion(3, 1, 0, "-dev");
    _ping[0] = 1;
    _loadAddress[1] = 0x20010000;
    _loadAddress[2] = 0x20014000;
}

void FakeFirmware::setVersion(int major, int minor, int patch, const std::string& suffix,
                              std::uint32_t infoWord)
{
    _info =
        std::string{static_cast<char>(major), static_cast<char>(minor), static_cast<char>(patch)};
    std::string text = suffix.substr(0, 8);
    text.resize(8, '\0');
    _info += text + u32le(infoWord);
}

void FakeFirmware::setSilent(int command, bool silent)
{
    if (silent)
        _silent.insert(command);
    else
        _silent.erase(command);
}

void FakeFirmware::redirectNextAnswer(int chipId, int command)
{
    _redirect = true;
    _redirectChip = chipId;
    _redirectCommand = command;
}

std::uint32_t FakeFirmware::periodMicroseconds(int chipId) const
{
    const auto found = _streams.find(chipId & 0x3F);
    return found == _streams.end() ? 0 : found->second.periodUs;
}

std::array<std::int32_t, 3> FakeFirmware::bias(int chipId) const
{
    const auto found = _bias.find(chipId & 0x3F);
    return found == _bias.end() ? std::array<std::int32_t, 3>{} : found->second;
}

std::uint32_t FakeFirmware::timeout(int chipId) const
{
    const auto found = _timeouts.find(chipId & 0x3F);
    return found == _timeouts.end() ? 0 : found->second;
}

void FakeFirmware::onDoorbell(std::string& bytes, Poco::Timestamp now, const Output& out)
{
    while (bytes.size() >= kPacketSize)
    {
        const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
        const int count = commandPackets(p[3]);
        const bool good = p[0] == kPacketHeader && p[13] == kPacketFooter &&
                          (p[1] & kCommandFlag) && (p[2] & 7) == 0 && count > 0;
        if (!good)
        {
            // The firmware drops what it cannot take as the start of a frame.
            ++_rejected;
            bytes.erase(0, kPacketSize);
            continue;
        }
        if (bytes.size() < kPacketSize * std::size_t(count))
            return;
        Command command{static_cast<std::uint8_t>(p[1] & ~kCommandFlag), p[3], bytes.substr(7, 6)};
        bool whole = true;
        for (int k = 1; k < count; ++k)
        {
            const auto* q = p + kPacketSize * std::size_t(k);
            whole = whole && q[0] == kPacketHeader && q[13] == kPacketFooter && q[1] == p[1] &&
                    (q[2] & 7) == k;
            command.payload.append(reinterpret_cast<const char*>(q + 3), 10);
        }
        bytes.erase(0, kPacketSize * std::size_t(whole ? count : 1));
        if (!whole)
        {
            ++_rejected;
            continue;
        }
        _commands.push_back(command);
        execute(command, now, out);
    }
}

void FakeFirmware::execute(const Command& c, Poco::Timestamp now, const Output& out)
{
    const int id = c.chipId & 0x3F;
    const std::string& p = c.payload;
    switch (c.command)
    {
    case 0:
        _enabled.erase(id);
        break;
    case 1:
        _enabled.insert(id);
        if (_streams.count(id))
            _streams[id].next = now + _streams[id].periodUs;
        break;
    case 2:
        _systemFlag = u16(p, 0);
        break;
    case 3:
        _timeouts[id] = static_cast<std::uint32_t>(s32(p, 0));
        break;
    case 5:
    {
        const auto value = static_cast<std::uint32_t>(s32(p, 0));
        Stream& stream = _streams[id];
        stream.periodUs = major() >= 5 ? value : value * 1000;
        stream.next = now + stream.periodUs;
        break;
    }
    case 8:
        _bias[id] = {s32(p, 0), s32(p, 4), s32(p, 8)};
        break;
    case 9:
    {
        const auto b = bias(id);
        answer(c.chipId, 9, u32le(b[0]) + u32le(b[1]) + u32le(b[2]), out);
        break;
    }
    case 11:
        answer(c.chipId, 11, _info, out);
        break;
    case 12:
        if (!_silent.count(12))
            out(dataFrame(c.chipId, 3, 0, ticks(now), sample(id), dataPackets(id, _variant)));
        break;
    case 13:
        answer(c.chipId, 13, u32le(_clock), out);
        break;
    case 14:
    {
        const auto found = _ping.find(c.chipId & 0x7F);
        answer(c.chipId, 14,
               std::string(1, static_cast<char>(found == _ping.end() ? 0 : found->second)), out);
        break;
    }
    case 16:
    {
        const auto memory = static_cast<std::uint8_t>(p[0]);
        const auto operation = static_cast<std::uint8_t>(p[1]);
        const std::uint32_t value = operation == 1   ? _loadAddress[memory]
                                    : operation == 3 ? _integrity
                                                     : 0;
        const auto echo = static_cast<char>(_loadEcho >= 0 ? _loadEcho : memory);
        _loadEcho = -1;
        answer(c.chipId, 16, std::string{echo, static_cast<char>(operation)} + u32le(value), out);
        break;
    }
    case 17:
    {
        const auto length = std::min<std::size_t>(static_cast<std::uint8_t>(p[3]), 60);
        _settings[{id, static_cast<std::uint8_t>(p[0]), u16(p, 1)}] = p.substr(4, length);
        break;
    }
    case 18:
    {
        const auto setting = static_cast<std::uint8_t>(p[0]);
        const auto wanted = std::min<std::size_t>(static_cast<std::uint8_t>(p[3]), 60);
        std::string data = _settings[{id, setting, u16(p, 1)}].substr(0, wanted);
        answer(c.chipId, 18, p.substr(0, 3) + std::string(1, static_cast<char>(data.size())) + data,
               out);
        break;
    }
    default:
        break; // 4, 6, 7, 10, 15 and above: carried out without an answer
    }
}

void FakeFirmware::answer(std::uint8_t chipId, int command, const std::string& payload,
                          const Output& out)
{
    if (_silent.count(command))
        return;
    if (_redirect)
    {
        _redirect = false;
        chipId = static_cast<std::uint8_t>(_redirectChip);
        command = _redirectCommand;
    }
    int packets = answerPackets(command);
    if (packets == 0)
        packets = 7; // a redirected answer to an invalid command still goes out
    out(commandFrame(chipId, command, payload, packets));
}

void FakeFirmware::tick(Poco::Timestamp now, const Output& out)
{
    for (auto& [id, stream] : _streams)
    {
        if (!_enabled.count(id) || stream.periodUs == 0)
            continue;
        while (stream.next <= now)
        {
            out(dataFrame(static_cast<std::uint8_t>(id), 0, 3, ticks(stream.next), sample(id),
                          dataPackets(id, _variant)));
            stream.next += stream.periodUs;
        }
    }
}

std::uint32_t FakeFirmware::ticks(Poco::Timestamp now) const
{
    const auto elapsed = static_cast<std::uint64_t>(now > _start ? now - _start : 0);
    return static_cast<std::uint32_t>(elapsed * 1000 / std::max<std::uint32_t>(_clock, 1));
}

std::string FakeFirmware::sample(int chipId) const
{
    const auto found = _samples.find(chipId);
    return found == _samples.end() ? std::string() : found->second;
}

} // namespace HubFake
