// Pod serial numbers as the pod blocks write and read them: upper-case
// hexadecimal without leading zeros, in lists separated by ";", "," or blanks.
#pragma once

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

// "A00012".
std::string podSerialText(unsigned serial);
// " 0xA00012", the form messages list pods in.
std::string podSerialEntry(unsigned serial);

// The numbers of a serial list in their order. Raises
// Poco::SyntaxException "Not a valid hexadecimal integer" for a token that is
// no hexadecimal number (a 0x prefix is allowed) and Poco::ExistsException
// "<token> repeted several times" for a number given twice.
std::vector<unsigned> parsePodSerials(const std::string& text);

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
