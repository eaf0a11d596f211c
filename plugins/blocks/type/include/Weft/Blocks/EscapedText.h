// Decoding of backslash-escaped property texts (separators, prefixes,
// suffixes): \n, \r, \t and \f, a backslash before a line break continues the
// line, and an unescaped line break ends the text.
#pragma once

#include <istream>
#include <string>

namespace Weft
{
namespace Blocks
{

// The next character of the text, or 0 at its end.
int readEscapedChar(std::istream& in);

// Clears text, then appends characters up to the end of the escaped text.
std::string& readEscapedText(std::string& text, std::istream& in);

// The decoded form of a whole property value.
std::string unescapeText(const std::string& value);

} // namespace Blocks
} // namespace Weft
