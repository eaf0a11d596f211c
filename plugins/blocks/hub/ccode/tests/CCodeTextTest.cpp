// The texts the engine and its runner build: host wrappers, compiler
// messages mapped to the user's lines, processor exception names.
#include "Hub/CCodeText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

using namespace Hub;

TEST(CCodeTextTest, WrapperAndDeclarationOfHostFunctions)
{
    struct Case
    {
        std::string name;
        std::vector<std::string> arguments;
        std::string result;
        std::string wrapper;
        std::string declaration;
    };
    const Case cases[] = {
        {"f", {}, "void", "void f() { __f(__ud); }\n", "void __f(void*);\n"},
        {"g",
         {"int", "const char*"},
         "int",
         "int g(int a0, const char* a1) { return __g(__ud, a0, a1); }\n",
         "int __g(void*, int, const char*);\n"},
        {"error",
         {"const char*"},
         "void",
         "void error(const char* a0) { __error(__ud, a0); }\n",
         "void __error(void*, const char*);\n"},
        // Only exactly "void" drops the return.
        {"h", {}, "void*", "void* h() { return __h(__ud); }\n", "void* __h(void*);\n"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.wrapper, CCodeText::wrapperLine(c.name, c.arguments, c.result)) << c.name;
        EXPECT_EQ(c.declaration, CCodeText::hostDeclaration(c.name, c.arguments, c.result))
            << c.name;
    }
}

TEST(CCodeTextTest, CompilerMessagesMapToTheUsersLines)
{
    struct Case
    {
        std::string text;
        int offset;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"<string>:12: error: ';' expected", 9, 3, "line 3: ';' expected"},
        {"<string>:1,012: warning: x", 1000, 12, "line 12: x"},
        // In the prelude or the header: the whole text, no line.
        {"<string>:9: error: bad", 9, -1, "<string>:9: error: bad"},
        {"<string>:2: error: bad", 9, -1, "<string>:2: error: bad"},
        // No line at all.
        {"tcc: error: undefined symbol 'f'", 0, -1, "tcc: error: undefined symbol 'f'"},
        {"no colon here", 0, -1, "no colon here"},
        {"<string>:x1: error", 0, -1, "<string>:x1: error"},
        {"<string>::", 0, -1, "<string>::"},
        {"<string>:14 error", 0, -1, "<string>:14 error"},
        // A line but no third colon: the line's code with the whole text.
        {"<string>:14:", 10, 4, "<string>:14:"},
    };
    for (const Case& c : cases)
    {
        const CCodeText::CompilerError error = CCodeText::mapCompilerMessage(c.text, c.offset);
        EXPECT_EQ(c.code, error.code) << c.text;
        EXPECT_EQ(c.message, error.message) << c.text;
    }
}

// A token the compiler expected and met missing only at the start of a later
// line belongs to the last line before it that is not blank, within the
// user's code.
TEST(CCodeTextTest, AMissingTokenIsPutOnTheLineThatLacksIt)
{
    // One header line, then the user's lines 1 to 5.
    const std::string source = "int h;\nvoid f() {\n  int b;\n  b = 2\n\n  return;\n}\n";
    struct Case
    {
        std::string text;
        int code;
    };
    const Case cases[] = {
        {"<string>:6: error: ';' expected (got \"return\")", 3},
        // The token met is not the line's first: the fault is on that line.
        {"<string>:6: error: ';' expected (got \"b\")", 5},
        {"<string>:6: error: undefined symbol 'return'", 5},
        // The line before lies in the header: the user's line stays.
        {"<string>:2: error: ';' expected (got \"void\")", 1},
    };
    for (const Case& c : cases)
    {
        const CCodeText::CompilerError error = CCodeText::mapCompilerMessage(c.text, 1, source);
        EXPECT_EQ(c.code, error.code) << c.text;
        EXPECT_EQ(0u, error.message.rfind("line " + std::to_string(c.code) + ":", 0))
            << error.message;
    }
}

// The line before is the last one with a token the parser sees: comments,
// literals that look like comments, directives and spliced lines count right.
TEST(CCodeTextTest, TheLineBeforeSkipsWhatTheParserNeverSees)
{
    struct Case
    {
        const char* what;
        std::string source;
        int code;
    };
    const Case cases[] = {
        {"comments", "int a = 1\n/* x\n   y */\n// z\nb = 2;\n", 1},
        {"a comment's opening inside a string", "char* s = \"/*\"\nb = 2;\n", 1},
        {"a comment's opening inside a character", "char c = '\\''\n/**/ b = 2;\n", 1},
        {"a directive", "int a = 1\n#define X 2 \\\n  + 3\nb = 2;\n", 1},
        {"a spliced line", "int a = 1 \\\n  + 2\n\nb;\n", 2},
    };
    for (const Case& c : cases)
    {
        const int line = static_cast<int>(std::count(c.source.begin(), c.source.end(), '\n'));
        const CCodeText::CompilerError error = CCodeText::mapCompilerMessage(
            "<string>:" + std::to_string(line) + ": error: ';' expected (got \"b\")", 0, c.source);
        EXPECT_EQ(c.code, error.code) << c.what;
    }
}

// A line that fails for a reason of its own after one that lacks its ';':
// the line before is named only when the copy with the ';' was compiled and
// went past the line; a copy that could not be compiled tells nothing.
TEST(CCodeTextTest, AMissingSemicolonIsNamedOnlyFromACompiledCopy)
{
    struct Case
    {
        const char* what;
        CCodeFaultLine::MessageLocation copy;
        int code;
    };
    const Case cases[] = {
        {"the copy compiles", {0, ""}, 1},
        {"the copy fails further down", {3, "error: x"}, 1},
        {"the copy fails on the same line", {2, "error: lvalue expected"}, 2},
        {"no compiler state for the copy", {CCodeFaultLine::kNotCompiled, ""}, 2},
    };
    const std::string source = "output[0] = input[0]\noutput[1] = 1;\nreturn 0;\n";
    for (const Case& c : cases)
    {
        const CCodeText::CompilerError error = CCodeText::mapCompilerMessage(
            "<string>:2: error: lvalue expected", 0, source,
            [&c](const std::string&) { return c.copy; });
        EXPECT_EQ(c.code, error.code) << c.what;
    }
}

TEST(CCodeTextTest, SignalsAreNamedAsProcessorExceptions)
{
    struct Case
    {
        int signal;
        int code;
        bool stack;
        const char* name;
    };
    const Case cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, "Access violation"},
        {SIGSEGV, SEGV_ACCERR, true, "Stack overflow"},
        {SIGFPE, FPE_INTDIV, false, "Integer divide by zero"},
        {SIGFPE, FPE_INTOVF, false, "Integer overflow"},
        {SIGFPE, FPE_FLTDIV, false, "Float divide by zero"},
        {SIGFPE, FPE_FLTINV, false, "Float invalid operation"},
        {SIGFPE, FPE_FLTOVF, false, "Float overflow"},
        {SIGFPE, FPE_FLTUND, false, "Float underflow"},
        {SIGFPE, FPE_FLTRES, false, "Float inexact result"},
        {SIGFPE, FPE_FLTSUB, false, "Array bounds exceeded"},
        {SIGFPE, 0, false, "Unknown"},
        {SIGBUS, BUS_ADRALN, false, "Datatype misalignment"},
        {SIGBUS, BUS_ADRERR, false, "In page error"},
        {SIGILL, ILL_ILLOPC, false, "Illegal instruction"},
        {SIGILL, ILL_PRVOPC, false, "Priviledged instruction"},
        {SIGTRAP, TRAP_BRKPT, false, "Breakpoint"},
        {SIGTRAP, TRAP_TRACE, false, "Single step"},
        {SIGABRT, 0, false, "Unknown"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, CCodeText::exceptionName(
                                 CCodeText::exceptionCodeOfSignal(c.signal, c.code, c.stack)))
            << c.signal << "/" << c.code;
    EXPECT_STREQ("Unwind consolidate", CCodeText::exceptionName(0x80000029));
    EXPECT_STREQ("Unknown", CCodeText::exceptionName(0xC0000000));
}

// A message of a header the user's line includes, maybe through others:
// the user's line, then the header's own name, line and words.
TEST(CCodeTextTest, AFaultInAnIncludedHeaderNamesTheHeader)
{
    struct Case
    {
        std::string text;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"In file included from <string>:12:\n/usr/include/stdlib.h:611: error: identifier "
         "expected",
         3, "line 3: /usr/include/stdlib.h:611: error: identifier expected"},
        {"In file included from <string>:11:\nIn file included from /p/a.h:2:\n/p/b.h:7: "
         "error: ';' expected (got \"int\")",
         2, "line 2: /p/b.h:7: error: ';' expected (got \"int\")"},
        // Included from the header or prelude: not the user's line.
        {"In file included from <string>:4:\n/p/a.h:1: error: bad", -1,
         "In file included from <string>:4:\n/p/a.h:1: error: bad"},
    };
    const std::string source(12, '\n');
    for (const Case& c : cases)
    {
        const CCodeText::CompilerError error = CCodeText::mapCompilerMessage(c.text, 9, source);
        EXPECT_EQ(c.code, error.code) << c.text;
        EXPECT_EQ(c.message, error.message) << c.text;
    }
}
