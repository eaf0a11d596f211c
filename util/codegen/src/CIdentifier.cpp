#include "Util/CIdentifier.h"

namespace Util
{
namespace
{

// ASCII only: bytes above 0x7f are never letters here, whatever the locale.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::string toCIdentifier(const std::string& text)
{
    std::string identifier = text;
    for (std::size_t i = 0; i < identifier.size(); ++i)
    {
        const char c = identifier[i];
        if (!isLetter(c) && !(i > 0 && isDigit(c)))
            identifier[i] = '_';
    }
    return identifier;
}

std::string toCTypeName(const std::string& text)
{
    std::string name = toCIdentifier(text);
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

std::string toCVariableName(const std::string& text)
{
    std::string name = toCIdentifier(text);
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = static_cast<char>(name[0] - 'A' + 'a');
    return name;
}

} // namespace Util
