// Texts of the C code engine that both the engine and its runner use: the
// wrappers that offer host functions to user code, the mapping of compiler
// messages to lines of the user's code, and the names of processor exceptions.
#pragma once

#include "Hub/CCodeFaultLine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Hub
{
namespace CCodeText
{

// "R name(T0 a0, T1 a1) { return __name(__ud, a0, a1); }" and a newline;
// no "return " when R is "void".
std::string wrapperLine(const std::string& name, const std::vector<std::string>& argumentTypes,
                        const std::string& returnType);

// "R __name(void*, T0, T1);" and a newline: the host entry behind a wrapper,
// declared so that the compiler does not warn of an implicit declaration.
std::string hostDeclaration(const std::string& name, const std::vector<std::string>& argumentTypes,
                            const std::string& returnType);

struct CompilerError
{
    int code = -1; // > 0: line of the user's code; -1: no usable line
    std::string message;
};

// One compiler message, "<file>:<line>:<words>", for a compiled text whose
// user code starts after lineOffset newlines: "line N:<words after the third
// colon>" with code N, counted in the user's code. With the compiled text
// (source), N is the line the fault lies on rather than the one the compiler
// stopped at (CCodeFaultLine); recompile lets it try changed copies. A
// fault inside a header the user's line includes reads "line N: " and the
// header's own "<file>:<line>: error: ...".
CompilerError mapCompilerMessage(const std::string& text, int lineOffset,
                                 const std::string& source = std::string(),
                                 const CCodeFaultLine::Recompile& recompile = {});

// The name of a processor exception code ("Access violation" for
// 0xC0000005), "Unknown" for any other code.
const char* exceptionName(std::uint32_t code);

// The processor exception code of a signal: its number, its si_code, and
// whether the faulting address lies in the stack's guard area.
std::uint32_t exceptionCodeOfSignal(int signal, int code, bool stackAddress);

} // namespace CCodeText
} // namespace Hub
