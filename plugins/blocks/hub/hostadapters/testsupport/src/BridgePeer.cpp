#include "HubFake/BridgePeer.h"

#include <vector>

namespace HubFake
{
namespace
{

const std::string kSync("\x55\xAA\x55\xAA", 4);
constexpr std::size_t kHeader = 8;
// Longest transfer the fake carries; longer requests are dropped unanswered.
constexpr std::size_t kLongest = 65536;

enum Command : std::uint8_t
{
    kWriteChip = 2,
    kReadChip = 3,
    kReadBridge = 5
};

std::string header(std::uint8_t command, std::uint8_t reg, std::size_t length)
{
    std::string frame = kSync;
    frame += static_cast<char>(command | 0x80);
    frame += static_cast<char>(reg);
    frame += static_cast<char>(length & 0xFF);
    frame += static_cast<char>((length >> 8) & 0xFF);
    return frame;
}

} // namespace

bool BankedRegisters::readRegisters(std::uint8_t reg, std::uint8_t* out, std::size_t length,
                                    Poco::Timestamp)
{
    for (std::size_t i = 0; i < length; ++i)
        out[i] = _banks[_bank][static_cast<std::uint8_t>(reg + i)];
    return true;
}

bool BankedRegisters::writeRegisters(std::uint8_t reg, const std::uint8_t* data, std::size_t length,
                                     Poco::Timestamp)
{
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto at = static_cast<std::uint8_t>(reg + i);
        _banks[_bank][at] = data[i];
        if (at == kBankSelect)
            _bank = data[i] & 1;
    }
    return true;
}

std::string BridgePeer::defaultInfo()
{
    return std::string("\x00\x00\x01\x00\x00\x00\x00\x00\x00\x10\x00\x00\x00\x00\x30", 15);
}

BridgePeer::BridgePeer(std::shared_ptr<RegisterTarget> target, std::string info, std::uint32_t rate)
    : _target(std::move(target)), _info(std::move(info)), _rate(rate), _lineRate(rate)
{
}

std::string BridgePeer::feed(const std::string& bytes, Poco::Timestamp now)
{
    _received += bytes;
    if (_lineRate != _rate)
    {
        // Noise to the board's UART: nothing of it, or of a request begun
        // before, makes a frame.
        _pending.clear();
        return {};
    }
    _pending += bytes;
    std::string out;
    while (serveOne(now, out))
    {
    }
    return out;
}

std::string BridgePeer::tick(Poco::Timestamp)
{
    std::string out;
    if (_release)
    {
        _release = false;
        for (const std::string& frame : _held)
            out += frame;
        _held.clear();
    }
    return out;
}

bool BridgePeer::serveOne(Poco::Timestamp now, std::string& out)
{
    // Resynchronises on the next sync pattern after stray bytes.
    while (!_pending.empty() && _pending.compare(0, std::min(_pending.size(), kSync.size()), kSync,
                                                 0, std::min(_pending.size(), kSync.size())) != 0)
        _pending.erase(0, 1);
    if (_pending.size() < kHeader)
        return false;
    const auto command = static_cast<std::uint8_t>(_pending[4]);
    const auto reg = static_cast<std::uint8_t>(_pending[5]);
    const std::size_t length =
        static_cast<std::uint8_t>(_pending[6]) | static_cast<std::uint8_t>(_pending[7]) << 8;
    const std::size_t size = kHeader + (command == kWriteChip ? length : 0);
    if (_pending.size() < size)
        return false;
    const std::string data = _pending.substr(kHeader, size - kHeader);
    _pending.erase(0, size);
    if (length > kLongest)
        return true;
    switch (command)
    {
    case kWriteChip:
        if (_target->writeRegisters(reg, reinterpret_cast<const std::uint8_t*>(data.data()), length,
                                    now))
            answer(header(command, reg, length), out);
        break;
    case kReadChip:
    {
        std::vector<std::uint8_t> values(length);
        if (_target->readRegisters(reg, values.data(), length, now))
            answer(header(command, reg, length) + std::string(values.begin(), values.end()), out);
        break;
    }
    case kReadBridge:
    {
        std::string values(length, '\0');
        for (std::size_t i = 0; i < length && reg + i < _info.size(); ++i)
            values[i] = _info[reg + i];
        answer(header(command, reg, length) + values, out);
        break;
    }
    default:
        break; // unknown commands go unanswered
    }
    return true;
}

void BridgePeer::answer(std::string frame, std::string& out)
{
    if (_replace)
    {
        _replace = false;
        frame = _replacement;
    }
    ++_answers;
    if (_hold > 0)
    {
        --_hold;
        _held.push_back(std::move(frame));
        return;
    }
    out += frame;
}

} // namespace HubFake
