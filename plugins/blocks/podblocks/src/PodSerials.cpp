/*
 * Converts pod serials between numbers and the hexadecimal text users type, refusing malformed or
 * repeated entries.
 */
#include "Weft/Blocks/PodBlocks/PodSerials.h"

#include <Poco/Exception.h>
#include <Poco/NumberFormatter.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <set>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

std::string podSerialText(unsigned serial)
{
    return Poco::NumberFormatter::formatHex(serial);
}

std::string podSerialEntry(unsigned serial)
{
    // The leading space lets callers append entries one after another without a separator.
    return " 0x" + podSerialText(serial);
}

// Keeps the typed order, and an empty text gives an empty list.
std::vector<unsigned> parsePodSerials(const std::string& text)
{
    const Poco::StringTokenizer tokens(
        text, ";, ", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    std::vector<unsigned> serials;
    std::set<unsigned> seen;
    for (const std::string& token : tokens)
    {
        unsigned serial = 0;
        if (!Poco::NumberParser::tryParseHex(token, serial))
            throw Poco::SyntaxException("Not a valid hexadecimal integer");
        // Compares values, not spelling, so "0A" and "a" count as the same serial.
        if (!seen.insert(serial).second)
            throw Poco::ExistsException(token + " repeted several times");
        serials.push_back(serial);
    }
    return serials;
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft
