// Reads lines of at most a set length, so that a file without line ends (a
// device, a small archive of gigabytes of one byte) costs no more memory than
// that length, and no call reads much more than it.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

namespace Weft
{
namespace Blocks
{

class LineReader
{
public:
    // 16 MiB: far beyond any line of text a flow sends, small for memory.
    static constexpr std::size_t defaultLimit = std::size_t(16) << 20;

    enum class Result
    {
        Line,     // a line ended by "\n" (not part of it)
        LastLine, // text before the end of the stream, without "\n"
        End,      // the end of the stream, nothing before it
        TooLong,  // a line passed the limit: nothing of it is given
        Skipping, // still skipping the rest of a line that was too long
        Failed    // the stream's buffer failed (the stream is now bad)
    };

    explicit LineReader(std::size_t limit = defaultLimit) : _limit(limit) {}

    // The next line into line, empty unless Line or LastLine. After TooLong
    // the rest of that line is skipped, at most the limit per call, and the
    // call that finds its end goes on with the next line. At the end of the
    // stream its eofbit is set (and failbit when nothing was read).
    Result read(std::istream& in, std::string& line);

    // Forgets a skip in progress; for a stream moved back to its start.
    void restart() { _skipping = false; }

    std::size_t getLimit() const { return _limit; }
    void setLimit(std::size_t limit) { _limit = limit; }

private:
    // Consumes up to the limit of the line being skipped; true at its end.
    bool skip(std::streambuf& buffer, std::istream& in, Result& end);

    std::size_t _limit;
    bool _skipping = false;
};

// The error a block logs once for a line past the limit.
std::string tooLongLineText(const std::string& path, std::size_t limit);

} // namespace Blocks
} // namespace Weft
