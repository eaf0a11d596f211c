#include "Weft/Blocks/ByteText.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

#include <cctype>

namespace Weft
{
namespace Blocks
{

std::string bytesFromHex(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size() / 2 + 1);
    for (std::size_t i = 0; i < text.size(); i += 2)
    {
        const std::string pair = text.substr(i, 2);
        // The parser would also take blanks and signs.
        for (const char c : pair)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                throw Poco::SyntaxException("Not a valid hexadecimal integer", pair);
        bytes.push_back(static_cast<char>(Poco::NumberParser::parseHex(pair) & 0xFF));
    }
    return bytes;
}

std::string hexFromBytes(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 0x0F]);
    }
    return text;
}

void checkHexText(const std::string& text, const std::string& headline, const std::string& digits)
{
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw Poco::InvalidArgumentException(headline + "\nMust be hexadecimal " + digits +
                                                 ".");
    if (text.size() % 2 != 0)
        throw Poco::InvalidArgumentException(
            headline + "\nMust contain an even number of characters (without space).");
}

} // namespace Blocks
} // namespace Weft
