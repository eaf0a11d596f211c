// The data logger's byte stream cut into frames: bytes are appended as they
// come, a frame header (55 AA 55 AA 01 FF) is looked for once more than one
// frame's bytes are buffered, and a whole frame is taken from the header on.
// Bytes before a header are dropped only when a header is found; the buffer
// keeps at most kMaxBuffered bytes, dropping the oldest. Not thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{
namespace Qrec2
{

struct Qrec2Frame
{
    unsigned counter = 0;
    // Accelerometer, magnetometer, gyroscope: x, y, z each.
    std::array<std::int16_t, 9> values{};
    std::uint8_t status = 0;
};

class Qrec2Stream
{
public:
    static constexpr std::size_t kFrameSize = 27;
    static constexpr std::size_t kMaxBuffered = 64 * 1024;

    static const std::string& header();

    void append(const std::string& bytes);
    // Takes the next frame when more than kFrameSize bytes are buffered and
    // a header is found; false otherwise (the buffer keeps its bytes).
    bool next(Qrec2Frame& frame);
    // Forgets every byte and the header position.
    void clear();

    std::size_t buffered() const { return _buffer.size(); }
    bool isSynchronised() const { return _synchronised; }

private:
    std::string _buffer;
    bool _synchronised = false; // the buffer begins with a header
};

} // namespace Qrec2
} // namespace Blocks
} // namespace Weft
