#include "Weft/Blocks/IoFile/LineReader.h"

#include <istream>

namespace Weft
{
namespace Blocks
{

namespace
{
using Traits = std::char_traits<char>;
}

bool LineReader::skip(std::streambuf& buffer, std::istream& in, Result& end)
{
    for (std::size_t taken = 0; taken < _limit; ++taken)
    {
        const Traits::int_type c = buffer.sbumpc();
        if (Traits::eq_int_type(c, Traits::eof()))
        {
            _skipping = false;
            in.setstate(std::ios::eofbit | std::ios::failbit);
            end = Result::End;
            return false;
        }
        if (Traits::to_char_type(c) == '\n')
        {
            _skipping = false;
            return true;
        }
    }
    end = Result::Skipping;
    return false;
}

LineReader::Result LineReader::read(std::istream& in, std::string& line)
{
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer || !in.good())
    {
        in.setstate(std::ios::failbit);
        return in.bad() ? Result::Failed : Result::End;
    }
    try
    {
        Result end = Result::End;
        if (_skipping && !skip(*buffer, in, end))
            return end;
        for (;;)
        {
            const Traits::int_type c = buffer->sbumpc();
            if (Traits::eq_int_type(c, Traits::eof()))
            {
                in.setstate(line.empty() ? std::ios::eofbit | std::ios::failbit : std::ios::eofbit);
                return line.empty() ? Result::End : Result::LastLine;
            }
            const char character = Traits::to_char_type(c);
            if (character == '\n')
                return Result::Line;
            if (line.size() >= _limit)
            {
                // The memory goes back at once, not at the next line.
                std::string().swap(line);
                _skipping = true;
                return Result::TooLong;
            }
            line.push_back(character);
        }
    }
    catch (...)
    {
        // A decompressing buffer throws on corrupt data; the stream says so.
        std::string().swap(line);
        _skipping = false;
        in.setstate(std::ios::badbit);
        return Result::Failed;
    }
}

std::string tooLongLineText(const std::string& path, std::size_t limit)
{
    return "a line of '" + path + "' is longer than " + std::to_string(limit) + " bytes: not sent";
}

} // namespace Blocks
} // namespace Weft
