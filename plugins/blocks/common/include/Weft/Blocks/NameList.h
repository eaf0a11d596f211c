// Properties that hold several names: the names of a text split at ';', ','
// and ' ', each trimmed, empty ones dropped.
#pragma once

#include <Poco/StringTokenizer.h>

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

inline std::vector<std::string> splitNames(const std::string& text)
{
    const Poco::StringTokenizer tokens(
        text, ";, ", Poco::StringTokenizer::TOK_IGNORE_EMPTY | Poco::StringTokenizer::TOK_TRIM);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

// The first name of the list, or an empty text when it holds none.
inline std::string firstName(const std::string& text)
{
    const std::vector<std::string> names = splitNames(text);
    return names.empty() ? std::string() : names.front();
}

} // namespace Blocks
} // namespace Weft
