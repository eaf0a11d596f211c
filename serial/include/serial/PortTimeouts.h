// The time-outs of a serial port, in milliseconds.
#pragma once

#include <cstdint>

namespace serial
{

// A read may take at most readTotal + readPerByte x requested bytes, a write
// writeTotal + writePerByte x bytes; zero for both parts means no limit.
struct PortTimeouts
{
    // The largest value: no limit between bytes.
    static constexpr std::uint32_t kNoGapLimit = 0xFFFFFFFFu;

    std::uint32_t betweenBytes = 0; // longest gap once a byte arrived; 0 also means none
    std::uint32_t readTotal = 0;
    std::uint32_t readPerByte = 0;
    std::uint32_t writeTotal = 0;
    std::uint32_t writePerByte = 0;
};

} // namespace serial
