#include "Hub/CCodeFaultLine.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Hub
{
namespace CCodeFaultLine
{
namespace
{

// Decimal digits with "," as thousands separator; false for anything else.
bool parseLine(const std::string& text, long& value)
{
    value = 0;
    bool digits = false;
    for (char c : text)
    {
        if (c == ',')
            continue;
        if (c < '0' || c > '9' || value > 100000000)
            return false;
        value = value * 10 + (c - '0');
        digits = true;
    }
    return digits;
}

struct Token
{
    std::size_t begin;
    std::size_t end;
    long line;
    bool directive; // part of a preprocessor line, which the parser never sees
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isWordChar(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
}

// Longest first, so that ">>=" is never split into tokens of its own.
std::size_t punctuatorLength(const std::string& text, std::size_t at)
{
    static const char* const kPunctuators[] = {"...", "<<=", ">>=", "->", "++", "--", "<<", ">>",
                                               "<=",  ">=",  "==",  "!=", "&&", "||", "*=", "/=",
                                               "%=",  "+=",  "-=",  "&=", "^=", "|=", "##"};
    for (const char* punctuator : kPunctuators)
        if (text.compare(at, std::strlen(punctuator), punctuator) == 0)
            return std::strlen(punctuator);
    return 1;
}

// The tokens of a C text with their lines, as far as line numbers need:
// comments, literals and spliced lines are skipped whole.
std::vector<Token> tokenize(const std::string& text)
{
    std::vector<Token> tokens;
    const std::size_t n = text.size();
    long line = 1;
    bool lineStart = true;
    bool directive = false;
    std::size_t i = 0;
    const auto spliceAt = [&](std::size_t at)
    {
        if (text[at] != '\\')
            return std::size_t(0);
        if (at + 1 < n && text[at + 1] == '\n')
            return std::size_t(2);
        if (at + 2 < n && text[at + 1] == '\r' && text[at + 2] == '\n')
            return std::size_t(3);
        return std::size_t(0);
    };
    while (i < n)
    {
        const char c = text[i];
        if (c == '\n')
        {
            ++line;
            ++i;
            lineStart = true;
            directive = false;
            continue;
        }
        if (const std::size_t splice = spliceAt(i))
        {
            ++line;
            i += splice;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v')
        {
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '/')
        {
            while (i < n && text[i] != '\n')
            {
                if (const std::size_t splice = spliceAt(i))
                {
                    ++line;
                    i += splice;
                }
                else
                {
                    ++i;
                }
            }
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*')
        {
            i += 2;
            while (i < n && !(text[i] == '*' && i + 1 < n && text[i + 1] == '/'))
                line += text[i++] == '\n';
            i = std::min(n, i + 2);
            continue;
        }
        Token token{i, i, line, directive};
        if (c == '#' && lineStart)
        {
            directive = true;
            token.directive = true;
            ++i;
        }
        else if (c == '"' || c == '\'')
        {
            ++i;
            while (i < n && text[i] != c && text[i] != '\n')
            {
                if (const std::size_t splice = spliceAt(i))
                {
                    ++line;
                    i += splice;
                }
                else
                {
                    i += text[i] == '\\' && i + 1 < n && text[i + 1] != '\n' ? 2 : 1;
                }
            }
            if (i < n && text[i] == c)
                ++i;
        }
        else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1])))
        {
            // A preprocessing number: digits, letters, dots and an exponent's sign.
            ++i;
            while (i < n && (isWordChar(text[i]) || text[i] == '.' ||
                             ((text[i] == '+' || text[i] == '-') &&
                              std::strchr("eEpP", text[i - 1]) != nullptr)))
                ++i;
        }
        else if (isWordChar(c))
        {
            while (i < n && isWordChar(text[i]))
                ++i;
        }
        else
        {
            i += punctuatorLength(text, i);
        }
        token.end = i;
        lineStart = false;
        tokens.push_back(token);
    }
    return tokens;
}

// The last token before index that the parser sees; tokens.size() when none.
std::size_t tokenBefore(const std::vector<Token>& tokens, std::size_t index)
{
    for (std::size_t j = index; j-- > 0;)
        if (!tokens[j].directive)
            return j;
    return tokens.size();
}

// The line of the last token before index that the parser sees, or 0.
long lineBefore(const std::vector<Token>& tokens, std::size_t index)
{
    const std::size_t j = tokenBefore(tokens, index);
    return j < tokens.size() ? tokens[j].line : 0;
}

// The token the words say the compiler got instead of what it expected.
bool gotToken(const std::string& words, std::string& token)
{
    const std::string got = "expected (got \"";
    const std::size_t at = words.find(got);
    if (at == std::string::npos)
        return false;
    const std::size_t begin = at + got.size();
    const std::size_t end = words.find('"', begin);
    if (end == std::string::npos || end == begin)
        return false;
    token = words.substr(begin, end - begin);
    return true;
}

} // namespace

MessageLocation locateMessage(const std::string& message)
{
    MessageLocation location;
    const std::size_t first = message.find(':');
    const std::size_t second = first == std::string::npos ? first : message.find(':', first + 1);
    long line = 0;
    if (second == std::string::npos ||
        !parseLine(message.substr(first + 1, second - first - 1), line))
        return location;
    location.line = line;
    location.words = message.substr(second + 1);
    return location;
}

long faultLine(const std::string& source, long line, const std::string& words, int lineOffset,
               const Recompile& recompile)
{
    if (source.empty() || line <= lineOffset)
        return line;
    const std::vector<Token> tokens = tokenize(source);
    std::size_t first = 0;
    while (first < tokens.size() && tokens[first].line < line)
        ++first;
    std::size_t past = first;
    while (past < tokens.size() && tokens[past].line == line)
        ++past;
    // The fault lies before the named line: at the last token before it.
    const auto lineOfPrevious = [&]
    {
        const long previous = lineBefore(tokens, first);
        return previous > lineOffset ? previous : line;
    };
    const bool empty = first == past;

    std::string token;
    if (gotToken(words, token))
    {
        // A token that a line lacks is missed only at the start of the next.
        if (empty || tokens[first].directive ||
            source.compare(tokens[first].begin, tokens[first].end - tokens[first].begin, token) !=
                0)
            return line;
        return lineOfPrevious();
    }
    if (!recompile)
        return line;
    // The end of the text, or a line without tokens: the fault is the last token.
    if (empty)
        return lineOfPrevious();
    if (tokens[first].directive)
        return line;
    // A statement that lacks its ';' runs on into this line, which then
    // fails for a reason of its own ("lvalue expected"): when the line goes
    // through once the ';' is there, the fault is the line before.
    const std::size_t previous = tokenBefore(tokens, first);
    if (previous < tokens.size() && tokens[previous].line > lineOffset &&
        source.compare(tokens[previous].begin, tokens[previous].end - tokens[previous].begin,
                       ";") != 0)
    {
        std::string closed = source;
        closed.insert(tokens[previous].end, ";");
        const MessageLocation after = recompile(closed);
        if (after.line == 0 || after.line > line)
            return lineOfPrevious();
    }
    const Token& head = tokens[first];
    // Did the compiler stop at the line's first token? With the rest of the
    // line moved down, a message about a later token moves down too.
    if (past - first > 1)
    {
        std::string split = source;
        split.insert(head.end, "\n");
        const MessageLocation moved = recompile(split);
        if (moved.line != line || moved.words != words)
            return line;
    }
    // It stopped there: the fault is that token itself, unless the same
    // message comes without it, from a token before it.
    std::string without = source;
    without.replace(head.begin, head.end - head.begin, head.end - head.begin, ' ');
    const MessageLocation after = recompile(without);
    if (after.line >= line && after.words == words)
        return lineOfPrevious();
    return line;
}

} // namespace CCodeFaultLine
} // namespace Hub
