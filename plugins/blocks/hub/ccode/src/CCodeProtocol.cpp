/*
 * Turns the messages between the engine and the runner into bytes and back. A frame is a header
 * with the size of what follows, one type byte, then untagged fields, so a Reader must ask for
 * them in the order the Writer added them. The Writer reserves the header and frame() fills it in
 * last; takeFrame() cuts whole frames out of a buffer. Watch messages have a fixed size and no
 * header.
 */
#include "Hub/CCodeProtocol.h"

#include <Poco/Exception.h>

#include <cstring>
#include <ctime>

namespace Hub
{
namespace CCodeProtocol
{
namespace
{

// Least significant byte first on any processor: 0x01020304 becomes 04 03 02 01.
void putU32(std::string& to, std::uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value), static_cast<char>(value >> 8),
                           static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
    to.append(bytes, 4);
}

std::uint32_t getU32(const char* from)
{
    // Read as unsigned: a plain char may be signed, and 0x80 would then widen to 0xFFFFFF80 and
    // spoil the higher bytes.
    const auto* bytes = reinterpret_cast<const unsigned char*>(from);
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

} // namespace

Writer::Writer(Message type)
{
    _frame.assign(kHeaderSize, '\0');
    _frame.push_back(static_cast<char>(type));
}

Writer& Writer::u8(std::uint8_t value)
{
    _frame.push_back(static_cast<char>(value));
    return *this;
}

Writer& Writer::u32(std::uint32_t value)
{
    putU32(_frame, value);
    return *this;
}

Writer& Writer::i32(std::int32_t value)
{
    return u32(static_cast<std::uint32_t>(value));
}

Writer& Writer::text(const std::string& value)
{
    return bytes(value.data(), value.size());
}

Writer& Writer::bytes(const void* data, std::size_t size)
{
    // Checked before the size is narrowed to 32 bits, where a larger one could wrap to a small
    // prefix ahead of many bytes.
    if (size > kMaxFrameSize)
        throw Poco::RangeException("message field too large", std::to_string(size));
    putU32(_frame, static_cast<std::uint32_t>(size));
    _frame.append(static_cast<const char*>(data), size);
    return *this;
}

Writer& Writer::floats(const float* data, std::size_t count)
{
    if (count > kMaxFrameSize / sizeof(float))
        throw Poco::RangeException("message field too large", std::to_string(count));
    putU32(_frame, static_cast<std::uint32_t>(count));
    _frame.append(reinterpret_cast<const char*>(data), count * sizeof(float));
    return *this;
}

const std::string& Writer::frame()
{
    // Counts the type byte and the fields but not the header: a message without fields has size 1,
    // so takeFrame() can refuse 0.
    const std::uint32_t size = static_cast<std::uint32_t>(_frame.size() - kHeaderSize);
    std::string header;
    putU32(header, size);
    _frame.replace(0, kHeaderSize, header);
    return _frame;
}

Reader::Reader(const std::string& frame) : _frame(frame), _position(kHeaderSize)
{
    _type = static_cast<Message>(static_cast<unsigned char>(*take(1)));
}

const char* Reader::take(std::size_t size)
{
    // Subtracts rather than adds, as a huge size could wrap the sum; the first test keeps the
    // subtraction from wrapping. With 10 bytes and position 6, size 4 passes and size 5 throws.
    if (size > _frame.size() || _position > _frame.size() - size)
        throw Poco::DataFormatException("truncated C code runner message");
    const char* at = _frame.data() + _position;
    _position += size;
    return at;
}

std::uint8_t Reader::u8()
{
    return static_cast<std::uint8_t>(*take(1));
}

std::uint32_t Reader::u32()
{
    return getU32(take(4));
}

std::int32_t Reader::i32()
{
    return static_cast<std::int32_t>(u32());
}

std::string Reader::text()
{
    return bytes();
}

std::string Reader::bytes()
{
    const std::uint32_t size = u32();
    const char* at = take(size);
    return std::string(at, size);
}

std::vector<float> Reader::floats()
{
    const std::uint32_t count = u32();
    if (count > kMaxFrameSize / sizeof(float))
        throw Poco::DataFormatException("truncated C code runner message");
    const char* at = take(std::size_t(count) * sizeof(float));
    std::vector<float> values(count);
    // Copied bytewise, since the fields before them may leave the floats unaligned in the frame.
    std::memcpy(values.data(), at, std::size_t(count) * sizeof(float));
    return values;
}

bool takeFrame(std::string& buffer, std::string& frame)
{
    if (buffer.size() < kHeaderSize)
        return false;
    const std::uint32_t size = getU32(buffer.data());
    if (size == 0 || size > kMaxFrameSize)
        throw Poco::DataFormatException("bad C code runner message size", std::to_string(size));
    // A partial frame stays in buffer untouched until more bytes are appended; bytes past a whole
    // frame stay for the next call.
    if (buffer.size() - kHeaderSize < size)
        return false;
    frame.assign(buffer, 0, kHeaderSize + size);
    buffer.erase(0, kHeaderSize + size);
    return true;
}

std::uint32_t getTimeLimitMs(const std::string& frame)
{
    if (Reader(frame).getType() != Message::Call)
        return kRequestLimitMs;
    // The limit closes the frame: the fields before it depend on the caller.
    if (frame.size() < kHeaderSize + 1 + 4)
        throw Poco::DataFormatException("truncated C code runner message");
    return getU32(frame.data() + frame.size() - 4);
}

bool isRequest(Message type)
{
    return type != Message::HostDone && type != Message::HostAbort && type != Message::Served;
}

// The four types named here arrive while a request is still running; any other type closes it.
bool endsRequest(Message type)
{
    return type != Message::Trace && type != Message::Notify && type != Message::Load &&
           type != Message::Read;
}

std::uint64_t monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1000000000 + std::uint64_t(now.tv_nsec);
}

void putWatchMessage(const WatchNote& note, char (&message)[kWatchMessageSize])
{
    // Kind at byte 0, atNs at 1 to 8, limitMs at 9 to 12, low byte first, as takeWatchMessage()
    // reads them.
    message[0] = static_cast<char>(note.kind);
    for (std::size_t i = 0; i < 8; ++i)
        message[1 + i] = static_cast<char>(note.atNs >> (8 * i));
    for (std::size_t i = 0; i < 4; ++i)
        message[9 + i] = static_cast<char>(note.limitMs >> (8 * i));
}

bool takeWatchMessage(std::string& buffer, WatchNote& note)
{
    if (buffer.size() < kWatchMessageSize)
        return false;
    note.kind = static_cast<WatchMessage>(buffer[0]);
    // The high half is widened before the shift: moving a 32-bit value by 32 bits is undefined.
    note.atNs = getU32(buffer.data() + 1) | std::uint64_t(getU32(buffer.data() + 5)) << 32;
    note.limitMs = getU32(buffer.data() + 9);
    buffer.erase(0, kWatchMessageSize);
    return true;
}

} // namespace CCodeProtocol
} // namespace Hub
