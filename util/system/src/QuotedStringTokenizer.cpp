/*
 * Splits a text into tokens in one pass of the constructor, which fills _tokens for operator[] to
 * read. A separator ends a token except inside double quotes, and the quotes themselves are
 * dropped. With a comma as separator, a,"b,c",d gives a then b,c then d. An escaped quote is
 * ordinary text and its backslash stays in the token.
 */
#include "Util/System/QuotedStringTokenizer.h"

#include <Poco/Exception.h>

namespace Util
{
namespace System
{

namespace
{

// An odd run of backslashes before the quote escapes it.
bool isEscaped(const std::string& text, std::size_t position)
{
    std::size_t backslashes = 0;
    // The bound ends the count at the start of text, before the unsigned index could wrap.
    while (position > backslashes && text[position - backslashes - 1] == '\\')
        ++backslashes;
    return backslashes % 2 == 1;
}

} // namespace

QuotedStringTokenizer::QuotedStringTokenizer(const std::string& text, const std::string& separators)
{
    std::size_t start = 0;
    bool quoted = false;
    bool justClosed = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '"' && !isEscaped(text, i))
        {
            if (quoted)
            {
                _tokens.push_back(text.substr(start, i - start));
                justClosed = true;
            }
            else
            {
                start = i + 1;
            }
            quoted = !quoted;
        }
        else if (c != '"' && !quoted && separators.find(c) != std::string::npos)
        {
            // The closing quote has already stored this token, so the separator after it just
            // moves start on.
            if (!justClosed)
                _tokens.push_back(text.substr(start, i - start));
            justClosed = false;
            start = i + 1;
        }
        else if (i + 1 == text.size() && !justClosed)
        {
            _tokens.push_back(text.substr(start));
        }
    }
}

QuotedStringTokenizer::~QuotedStringTokenizer() = default;

const std::string& QuotedStringTokenizer::operator[](std::size_t index) const
{
    // An empty text yields no tokens, so even index 0 throws.
    if (index >= _tokens.size())
        throw Poco::RangeException("Token index " + std::to_string(index) + " out of " +
                                   std::to_string(_tokens.size()));
    return _tokens[index];
}

} // namespace System
} // namespace Util
