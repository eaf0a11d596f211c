// What one stand-in USB adapter library holds: the attached devices, the
// test's scripts, the bytes the device sends next and the call log. One lock
// guards it all; every vendor call takes it through Call.
#pragma once

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace FakeUsbLibrary
{

struct FakeDevice
{
    unsigned long port = 0;
    unsigned long uniqueId = 0;
};

struct State
{
    std::mutex mutex;
    std::vector<FakeDevice> devices;
    std::map<std::string, long> results;
    std::map<std::string, long> values;
    std::string incoming;
    unsigned long limit = ULONG_MAX;
    std::string log;
    std::string queued; // bytes queued for the next SPI batch
};

State& state();

// Bytes as they appear in the log: [12 00 ff].
struct Bytes
{
    const void* data;
    std::size_t count;
};

inline std::ostream& operator<<(std::ostream& out, const Bytes& bytes)
{
    static const char digits[] = "0123456789abcdef";
    out << '[';
    const auto* at = static_cast<const std::uint8_t*>(bytes.data);
    for (std::size_t i = 0; i < bytes.count; ++i)
        out << (i ? " " : "") << digits[at[i] >> 4] << digits[at[i] & 15];
    return out << ']';
}

// One vendor call under the lock: logs it and knows a scripted result.
class Call
{
public:
    template <class... Args>
    Call(const char* name, const Args&... args)
        : _state(FakeUsbLibrary::state()), _lock(_state.mutex), _name(name)
    {
        std::ostringstream line;
        line << name;
        ((line << ' ' << args), ...);
        _state.log += line.str() + '\n';
    }

    State& state() { return _state; }
    // The scripted result, or the library's own.
    long result(long own) const
    {
        const auto scripted = _state.results.find(_name);
        return scripted == _state.results.end() ? own : scripted->second;
    }
    long value(const char* name, long own) const
    {
        const auto scripted = _state.values.find(name);
        return scripted == _state.values.end() ? own : scripted->second;
    }
    // Up to count bytes the device sends (zeros after the queued ones),
    // within the transfer limit; returns how many.
    std::size_t take(void* data, std::size_t count)
    {
        const std::size_t moved = std::min<std::size_t>(count, _state.limit);
        auto* out = static_cast<std::uint8_t*>(data);
        for (std::size_t i = 0; i < moved; ++i)
        {
            out[i] = i < _state.incoming.size() ? static_cast<std::uint8_t>(_state.incoming[i]) : 0;
        }
        _state.incoming.erase(0, std::min(moved, _state.incoming.size()));
        return moved;
    }
    std::size_t sent(std::size_t count) const { return std::min<std::size_t>(count, _state.limit); }

private:
    State& _state;
    std::lock_guard<std::mutex> _lock;
    const char* _name;
};

// Numbers, not characters, in the log.
inline unsigned number(std::uint8_t value)
{
    return value;
}

} // namespace FakeUsbLibrary
