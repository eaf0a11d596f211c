#include "Hub/CCodeText.h"

#include <csignal>

namespace Hub
{
namespace CCodeText
{
namespace
{

std::string joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i ? ", " : "") + parts[i];
    return text;
}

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

// Line number (1-based) of source; empty past its end.
std::string lineOf(const std::string& source, long line)
{
    std::size_t start = 0;
    for (long i = 1; i < line; ++i)
    {
        start = source.find('\n', start);
        if (start == std::string::npos)
            return std::string();
        ++start;
    }
    const std::size_t end = source.find('\n', start);
    return source.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

bool isBlank(const std::string& text)
{
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// The line that lacks the token the compiler expected: the previous line of
// the user's that is not blank, when the line named starts with the token it got.
long faultLine(const std::string& source, long line, const std::string& words, int lineOffset)
{
    const std::string got = "expected (got \"";
    const std::size_t at = words.find(got);
    if (source.empty() || at == std::string::npos)
        return line;
    const std::size_t begin = at + got.size();
    const std::size_t end = words.find('"', begin);
    if (end == std::string::npos || end == begin)
        return line;
    const std::string token = words.substr(begin, end - begin);
    const std::string named = lineOf(source, line);
    const std::size_t first = named.find_first_not_of(" \t");
    if (first == std::string::npos || named.compare(first, token.size(), token) != 0)
        return line;
    for (long previous = line - 1; previous > lineOffset; --previous)
        if (!isBlank(lineOf(source, previous)))
            return previous;
    return line;
}

} // namespace

std::string wrapperLine(const std::string& name, const std::vector<std::string>& argumentTypes,
                        const std::string& returnType)
{
    std::vector<std::string> declared;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < argumentTypes.size(); ++i)
    {
        names.push_back("a" + std::to_string(i));
        declared.push_back(argumentTypes[i] + " " + names.back());
    }
    return returnType + " " + name + "(" + joined(declared) + ") { " +
           (returnType == "void" ? "" : "return ") + "__" + name + "(__ud" +
           (names.empty() ? "" : ", ") + joined(names) + "); }\n";
}

std::string hostDeclaration(const std::string& name, const std::vector<std::string>& argumentTypes,
                            const std::string& returnType)
{
    std::string text = returnType + " __" + name + "(void*";
    for (const std::string& type : argumentTypes)
        text += ", " + type;
    return text + ");\n";
}

CompilerError mapCompilerMessage(const std::string& text, int lineOffset, const std::string& source)
{
    CompilerError error;
    error.message = text;
    const std::size_t first = text.find(':');
    const std::size_t second = first == std::string::npos ? first : text.find(':', first + 1);
    long line = 0;
    if (second == std::string::npos || !parseLine(text.substr(first + 1, second - first - 1), line))
        return error;
    line = faultLine(source, line, text.substr(second + 1), lineOffset);
    if (line <= lineOffset)
        return error;
    error.code = static_cast<int>(line - lineOffset);
    const std::size_t third = text.find(':', second + 1);
    if (third != std::string::npos)
        error.message = "line " + std::to_string(error.code) + ":" + text.substr(third + 1);
    return error;
}

const char* exceptionName(std::uint32_t code)
{
    struct Entry
    {
        std::uint32_t code;
        const char* name;
    };
    static const Entry kNames[] = {
        {0x80000001, "Guard page violation"},
        {0x80000002, "Datatype misalignment"},
        {0x80000003, "Breakpoint"},
        {0x80000004, "Single step"},
        {0x80000029, "Unwind consolidate"},
        {0xC0000005, "Access violation"},
        {0xC0000006, "In page error"},
        {0xC0000008, "Invalid handle"},
        {0xC000001D, "Illegal instruction"},
        {0xC0000025, "Non continuable exception"},
        {0xC0000026, "Invalid disposition"},
        {0xC000008C, "Array bounds exceeded"},
        {0xC000008D, "Float denormal operand"},
        {0xC000008E, "Float divide by zero"},
        {0xC000008F, "Float inexact result"},
        {0xC0000090, "Float invalid operation"},
        {0xC0000091, "Float overflow"},
        {0xC0000092, "Float stack check"},
        {0xC0000093, "Float underflow"},
        {0xC0000094, "Integer divide by zero"},
        {0xC0000095, "Integer overflow"},
        {0xC0000096, "Priviledged instruction"},
        {0xC00000FD, "Stack overflow"},
    };
    for (const Entry& entry : kNames)
        if (entry.code == code)
            return entry.name;
    return "Unknown";
}

std::uint32_t exceptionCodeOfSignal(int signal, int code, bool stackAddress)
{
    switch (signal)
    {
    case SIGSEGV:
        return stackAddress ? 0xC00000FD : 0xC0000005;
    case SIGBUS:
        return code == BUS_ADRALN ? 0x80000002 : 0xC0000006;
    case SIGILL:
        return code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096 : 0xC000001D;
    case SIGTRAP:
        return code == TRAP_TRACE ? 0x80000004 : 0x80000003;
    case SIGFPE:
        switch (code)
        {
        case FPE_INTDIV:
            return 0xC0000094;
        case FPE_INTOVF:
            return 0xC0000095;
        case FPE_FLTDIV:
            return 0xC000008E;
        case FPE_FLTOVF:
            return 0xC0000091;
        case FPE_FLTUND:
            return 0xC0000093;
        case FPE_FLTRES:
            return 0xC000008F;
        case FPE_FLTINV:
            return 0xC0000090;
        case FPE_FLTSUB:
            return 0xC000008C;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace CCodeText
} // namespace Hub
