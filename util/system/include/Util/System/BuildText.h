// Paths and names that a firmware build writes into a Makefile or a recipe
// as they are. Make and the shell it starts read "$", "(", "#", ";", quotes,
// line ends and much else as syntax, so a folder from a project or an SDK
// could run a command while make reads the file: only a small set of
// characters is let through. Header-only, for the build model and the device
// plug-ins' own project generators alike.
#pragma once

#include <Poco/Exception.h>

#include <cstdio>
#include <string>

namespace Util
{
namespace System
{
namespace BuildText
{

// Letters, digits, "_", "-", ".", "/", "+" and the blank (which the writers
// escape or quote, or checkArgument refuses); bytes of non-ASCII UTF-8 text mean nothing to make or
// a shell and pass too.
inline bool isSafe(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/' || c == '+' || c == ' ' || byte >= 0x80;
}

// The first character of text outside the safe set, readable ("\t" for a
// tab, "\n" for a line end); empty when every one is safe.
inline std::string findUnsafe(const std::string& text)
{
    for (const char c : text)
    {
        if (isSafe(c))
            continue;
        switch (c)
        {
        case '\t':
            return "\\t";
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        default:
            break;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
        {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            return code;
        }
        return std::string(1, c);
    }
    return std::string();
}

// Poco::InvalidArgumentException "<what> holds '<c>': not allowed in a
// firmware build", what being for example "Folder 'SourceDir' of 'Designer1'".
inline void check(const std::string& text, const std::string& what)
{
    const std::string unsafe = findUnsafe(text);
    if (!unsafe.empty())
        throw Poco::InvalidArgumentException(what + " holds '" + unsafe +
                                             "': not allowed in a firmware build");
}

// check for every text of a list, each named "<kind> '<text>'".
template <class Texts> void checkEach(const Texts& texts, const std::string& kind)
{
    for (const std::string& text : texts)
        check(text, kind + " '" + text + "'");
}

// Whether a value may hold blanks: where the writer quotes or escapes it,
// or where it lands in a form that splits words at blanks (a template's
// unquoted list, "$<" of a rule the kit wrote).
enum class Blanks
{
    Allowed,
    Refused
};

// check, and no blank: a text that stays one word wherever it is written,
// though it may begin with "-" (a tag written inside a string). remedy, when
// given, tells the user what to do and follows the message after "; ".
inline void checkWord(const std::string& text, const std::string& what,
                      const std::string& remedy = std::string())
{
    check(text, what);
    if (text.find(' ') != std::string::npos)
        throw Poco::InvalidArgumentException(what + " holds ' ': not allowed in a firmware build" +
                                             (remedy.empty() ? "" : "; " + remedy));
}

// check, and a value that would not stay one argument of its own: a blank
// where blanks are refused ("<what> holds ' '", as for the other
// characters), or a first "-", which a compiler or a tool reads as an
// option (Poco::InvalidArgumentException "<what> begins with '-': not
// allowed in a firmware build").
inline void checkArgument(const std::string& text, const std::string& what, Blanks blanks,
                          const std::string& remedy = std::string())
{
    if (blanks == Blanks::Refused)
        checkWord(text, what, remedy);
    else
        check(text, what);
    if (!text.empty() && text.front() == '-')
        throw Poco::InvalidArgumentException(what +
                                             " begins with '-': not allowed in a firmware build");
}

// checkArgument for every text of a list, each named "<kind> '<text>'".
template <class Texts>
void checkEachArgument(const Texts& texts, const std::string& kind, Blanks blanks,
                       const std::string& remedy = std::string())
{
    for (const std::string& text : texts)
        checkArgument(text, kind + " '" + text + "'", blanks, remedy);
}

} // namespace BuildText
} // namespace System
} // namespace Util
