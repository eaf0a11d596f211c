// The line of the user's text that a compiler message is about. The compiler
// names the line of the token it stopped at, which is often the token after
// the fault, on a later line; the locator finds the fault's own line by
// reading the text's tokens and, where the message alone cannot tell,
// compiling changed copies of the text.
#pragma once

#include <functional>
#include <string>

namespace Hub
{
namespace CCodeFaultLine
{

// Where a compiler message "<file>:<line>:<words>" points: line 0 when it
// names none.
struct MessageLocation
{
    long line = 0;
    std::string words;
};

MessageLocation locateMessage(const std::string& message);

// Compiles a changed copy of the text in a fresh compiler state with the same
// settings, and gives where its last message points (line 0: no message;
// kNotCompiled: no compiler state could be made, so nothing is known).
constexpr long kNotCompiled = -1;
using Recompile = std::function<MessageLocation(const std::string& text)>;

// The line of source (numbered from 1) that the message at line, with its
// words, is about; line itself when no better one is known. Lines up to
// lineOffset are not the user's and are never given instead of line.
// Without recompile only what the words name is used.
long faultLine(const std::string& source, long line, const std::string& words, int lineOffset,
               const Recompile& recompile);

} // namespace CCodeFaultLine
} // namespace Hub
