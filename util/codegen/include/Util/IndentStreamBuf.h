// An unbuffered stream buffer that forwards text to another stream and puts
// one tab per indentation level in front of every line, written lazily with
// the line's first character.
#pragma once

#include <Poco/UnbufferedStreamBuf.h>

#include <cstdint>
#include <ostream>

namespace Util
{

class IndentStreamBuf : public Poco::BasicUnbufferedStreamBuf<char, std::char_traits<char>>
{
public:
    // target is not owned and must outlive the buffer.
    explicit IndentStreamBuf(std::ostream& target) : _target(&target) {}

    std::int32_t getLevel() const { return _level; }
    // Only the block objects change the level, by one step each way.
    void indent() { ++_level; }
    void unindent() { --_level; }

private:
    int writeToDevice(char c) override;

    std::ostream* _target;
    bool _atLineStart = true;
    std::int32_t _level = 0;
};

} // namespace Util
