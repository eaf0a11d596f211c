/*
 * Produces the C lines that tie a host function to the name user C calls, puts compiler messages
 * into the user's own line numbers, and names crashes. wrapperLine() and hostDeclaration() must be
 * given the same name and types, since the wrapper calls what the declaration declares.
 * exceptionCodeOfSignal() yields the codes that exceptionName() looks up.
 */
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

} // namespace

// For notify this gives "void notify(unsigned int a0, const void* a1, unsigned short a2) {
// __notify(__ud, a0, a1, a2); }". The text it is compiled in must declare __ud. Each type is put
// straight before its parameter's name, so array and function pointer types do not fit.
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
    // The leading void* takes the __ud that the wrapper passes ahead of the user's arguments.
    std::string text = returnType + " __" + name + "(void*";
    for (const std::string& type : argumentTypes)
        text += ", " + type;
    return text + ");\n";
}

CompilerError mapCompilerMessage(const std::string& text, int lineOffset, const std::string& source,
                                 const CCodeFaultLine::Recompile& recompile)
{
    CompilerError error;
    error.message = text;
    const CCodeFaultLine::MessageLocation at = CCodeFaultLine::locateMessage(text);
    if (at.line == 0)
        return error;
    // "In file included from <text>:N:", maybe more such lines, then the
    // message of the header itself: the fault is in that header, reached
    // from line N.
    static const std::string included = "In file included from ";
    // Here at.line is the line of the #include, while the words concern the header, so faultLine()
    // must not search the user's tokens for them.
    const bool inHeader = text.compare(0, included.size(), included) == 0;
    const long line =
        inHeader ? at.line
                 : CCodeFaultLine::faultLine(source, at.line, at.words, lineOffset, recompile);
    // The fault is in the lines put ahead of the user's code: the message stays whole and no line
    // is given.
    if (line <= lineOffset)
        return error;
    error.code = static_cast<int>(line - lineOffset);
    if (inHeader)
    {
        // Keeps the last line of the text, which names the header; without a line break, npos + 1
        // is 0 and the whole text is kept.
        error.message =
            "line " + std::to_string(error.code) + ": " + text.substr(text.find_last_of('\n') + 1);
        return error;
    }
    const std::size_t third = at.words.find(':');
    if (third != std::string::npos)
        error.message = "line " + std::to_string(error.code) + ":" + at.words.substr(third + 1);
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
    // The signal is tested first because code values repeat between signals: on Linux BUS_ADRALN
    // and FPE_INTDIV are both 1.
    switch (signal)
    {
    case SIGSEGV:
        // Both cases raise the same signal; only the caller's stackAddress tells a stack overflow
        // from another bad access.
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
            // Also reached by a SIGFPE sent with kill(), whose code names no arithmetic fault;
            // exceptionName() turns 0 into "Unknown".
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace CCodeText
} // namespace Hub
