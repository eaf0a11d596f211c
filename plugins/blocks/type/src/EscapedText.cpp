#include "Weft/Blocks/EscapedText.h"

#include <sstream>

namespace Weft
{
namespace Blocks
{

int readEscapedChar(std::istream& in)
{
    for (;;)
    {
        const int c = in.get();
        if (c == std::char_traits<char>::eof() || c == '\n' || c == '\r')
            return 0;
        if (c != '\\')
            return c;
        const int escaped = in.get();
        switch (escaped)
        {
        case std::char_traits<char>::eof():
            return 0;
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        case 'f':
            return '\f';
        case '\n':
            continue;
        case '\r':
            if (in.peek() == '\n')
                in.get();
            continue;
        default:
            return escaped;
        }
    }
}

std::string& readEscapedText(std::string& text, std::istream& in)
{
    text.clear();
    for (int c = readEscapedChar(in); c != 0; c = readEscapedChar(in))
        text.push_back(static_cast<char>(c));
    return text;
}

std::string unescapeText(const std::string& value)
{
    std::istringstream in(value);
    std::string text;
    return readEscapedText(text, in);
}

} // namespace Blocks
} // namespace Weft
