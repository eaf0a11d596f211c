// Helpers shared by the text blocks that treat a text as a byte string.
#pragma once

#include <cstddef>
#include <string>

namespace Weft
{
namespace Blocks
{

// Bytes a text block keeps while it waits for a delimiter it has not found.
// Beyond it the waiting text is dropped with one log line, so a stream that
// never brings the delimiter cannot exhaust memory.
inline constexpr std::size_t MaxPendingBytes = 1024 * 1024;

// The bytes spelled by hexadecimal text, two characters a byte, the last
// alone when the length is odd. Poco::SyntaxException on a non-hex character.
std::string bytesFromHex(const std::string& text);

// Each byte as two uppercase hexadecimal digits.
std::string hexFromBytes(const std::string& bytes);

// Poco::InvalidArgumentException with the headline, a line break and "Must be
// hexadecimal " + digits + "." at the first non-hexadecimal character, or
// "Must contain an even number of characters (without space)." for an odd length.
void checkHexText(const std::string& text, const std::string& headline, const std::string& digits);

} // namespace Blocks
} // namespace Weft
