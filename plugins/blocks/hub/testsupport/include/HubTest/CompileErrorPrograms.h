// C programs with one compile error each on a known line, for the blocks
// that compile user C: each block wraps them in a program of its own and
// expects the error at that line, whatever token the compiler stopped at.
#pragma once

#include <string>
#include <vector>

namespace HubTest
{

struct CompileErrorProgram
{
    const char* what;
    // Statements of a function body; with atEnd, the last lines of the
    // program instead (declarations at file scope).
    std::vector<std::string> lines;
    int errorLine; // 1-based, within lines
    bool atEnd = false;
};

inline const std::vector<CompileErrorProgram>& compileErrorPrograms()
{
    static const std::vector<CompileErrorProgram> programs = {
        {"missing operand", {"    int y = ;", "    x = y;"}, 1},
        {"missing operand before blank and comment lines",
         {"    int z = 3 + ;", "", "    // the sum", "    /* of two", "       numbers */",
          "    x = z;"},
         1},
        {"missing operand inside its line", {"    x = x * / 2;", "    x = 1;"}, 1},
        {"stray token", {"    x = 2 ) ;", "    x = 1;"}, 1},
        {"stray token alone on its line", {"    x = 1;", "    ]", "    x = 2;"}, 2},
        {"missing semicolon", {"    x = 1", "    // next", "    x = 2;"}, 1},
        // The next line goes on the statement, which then fails for a reason of its own.
        {"missing semicolon before an assignment", {"    x = x", "    *&x = 2;"}, 1},
        {"missing semicolon before a declaration",
         {"    x = 1", "    int w = 2;", "    x = w;"},
         1},
        {"missing semicolon before a closing brace", {"    if (x) {", "        x = 2", "    }"}, 2},
        {"undeclared name", {"    x = q;", "    x = 1;"}, 1},
        {"undeclared name ending its line", {"    x = 1;", "    x = q", "        + 1;"}, 2},
        {"missing operand on the last line", {"static int last = 3 + ;"}, 1, true},
        {"undeclared name on the last line",
         {"static int twice(int a) {", "    return a * unknown; }"},
         2,
         true},
    };
    return programs;
}

// The program of a block: before, the case's lines, after; or before, after
// and the case's lines when the case is at the end. The error's line in it.
inline std::string compileErrorText(const CompileErrorProgram& program,
                                    const std::vector<std::string>& before,
                                    const std::vector<std::string>& after, int& errorLine)
{
    std::vector<std::string> lines = before;
    if (!program.atEnd)
    {
        lines.insert(lines.end(), program.lines.begin(), program.lines.end());
        lines.insert(lines.end(), after.begin(), after.end());
        errorLine = static_cast<int>(before.size()) + program.errorLine;
    }
    else
    {
        lines.insert(lines.end(), after.begin(), after.end());
        errorLine = static_cast<int>(lines.size()) + program.errorLine;
        lines.insert(lines.end(), program.lines.begin(), program.lines.end());
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

} // namespace HubTest
