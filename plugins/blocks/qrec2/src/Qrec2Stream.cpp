/*
 * Buffers raw bytes until a header and a whole frame can be cut from the front. append() and
 * next() share the buffer and a flag saying that it begins with a header; whatever removes bytes
 * from the front must keep that flag true to its meaning.
 */
#include "Weft/Blocks/Qrec2/Qrec2Stream.h"

namespace Weft
{
namespace Blocks
{
namespace Qrec2
{
namespace
{

// Low byte first: 34 12 gives 0x1234. The casts keep bytes from 0x80 up from being sign-extended.
// The caller makes sure that at + 1 is inside the buffer.
unsigned littleWord(const std::string& bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
}

} // namespace

const std::string& Qrec2Stream::header()
{
    static const std::string bytes("\x55\xAA\x55\xAA\x01\xFF", 6);
    return bytes;
}

void Qrec2Stream::append(const std::string& bytes)
{
    _buffer += bytes;
    if (_buffer.size() > kMaxBuffered)
    {
        _buffer.erase(0, _buffer.size() - kMaxBuffered);
        // The cut may have taken the header from the front, so it must be searched for again.
        _synchronised = false;
    }
}

bool Qrec2Stream::next(Qrec2Frame& frame)
{
    if (_buffer.size() <= kFrameSize)
        return false;
    if (!_synchronised)
    {
        const std::size_t at = _buffer.find(header());
        if (at == std::string::npos)
            return false;
        // Remembered even if the frame is still incomplete, so the next call skips the search.
        _synchronised = true;
        _buffer.erase(0, at);
        if (_buffer.size() < kFrameSize)
            return false;
    }
    // Offsets in the frame: header 0 to 5, counter 6 and 7, nine values 8 to 25, status 26.
    frame.counter = littleWord(_buffer, 6);
    for (std::size_t i = 0; i < frame.values.size(); ++i)
        frame.values[i] = static_cast<std::int16_t>(littleWord(_buffer, 8 + 2 * i));
    frame.status = static_cast<std::uint8_t>(_buffer[26]);
    // The next frame's header is looked for again.
    _buffer.erase(0, kFrameSize);
    _synchronised = false;
    return true;
}

void Qrec2Stream::clear()
{
    _buffer.clear();
    _synchronised = false;
}

} // namespace Qrec2
} // namespace Blocks
} // namespace Weft
