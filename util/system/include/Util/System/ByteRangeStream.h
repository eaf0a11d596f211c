// An input stream over bytes someone else owns, read where they lie: a
// document of many megabytes already in memory is parsed without a copy.
// Seeking works both ways (by offset and by position), so readers that ask a
// stream for its size first see the bytes' own; Poco's MemoryInputStream
// seeks by offset only, and a size probe that returns by position fails on it.
//
//   ByteRangeStream stream(bytes.constData(), bytes.size());
//   reader.read(stream);
//
// The bytes must outlive the stream and stay unchanged while it reads.
#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>

namespace Util
{
namespace System
{

class ByteRangeBuffer : public std::streambuf
{
public:
    ByteRangeBuffer(const char* bytes, std::size_t size)
    {
        // The buffer is only read: the get area needs a char* all the same.
        char* begin = const_cast<char*>(bytes);
        setg(begin, begin, begin + size);
    }

protected:
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        const off_type base = direction == std::ios_base::beg   ? 0
                              : direction == std::ios_base::cur ? gptr() - eback()
                                                                : egptr() - eback();
        return moveTo(base + offset);
    }

    pos_type seekpos(pos_type position, std::ios_base::openmode which) override
    {
        if (!(which & std::ios_base::in))
            return pos_type(off_type(-1));
        return moveTo(off_type(position));
    }

private:
    pos_type moveTo(off_type position)
    {
        if (position < 0 || position > egptr() - eback())
            return pos_type(off_type(-1));
        setg(eback(), eback() + position, egptr());
        return pos_type(position);
    }
};

class ByteRangeStream : public std::istream
{
public:
    ByteRangeStream(const char* bytes, std::size_t size)
        : std::istream(nullptr), _buffer(bytes, size)
    {
        rdbuf(&_buffer);
    }

private:
    ByteRangeBuffer _buffer;
};

} // namespace System
} // namespace Util
