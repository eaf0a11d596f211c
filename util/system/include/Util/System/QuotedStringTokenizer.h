// Splits a text at separator characters, keeping a double-quoted field whole
// (separators inside it included). A quote after an odd number of
// backslashes is part of the field; the backslashes are kept for the caller
// to unescape. Text between a closing quote and the next separator is
// dropped, a separator at the very end adds no empty token, and an
// unterminated quoted field runs to the end of the text.
#pragma once

#include "Util/System/Export.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API QuotedStringTokenizer
{
public:
    QuotedStringTokenizer(const std::string& text, const std::string& separators);
    virtual ~QuotedStringTokenizer();

    std::size_t count() const { return _tokens.size(); }
    // Poco::RangeException at or past count().
    const std::string& operator[](std::size_t index) const;

private:
    std::vector<std::string> _tokens;
};

} // namespace System
} // namespace Util
