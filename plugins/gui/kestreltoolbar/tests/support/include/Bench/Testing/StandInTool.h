// External tools played by a POSIX shell script the test writes: it appends
// each call (arguments, working folder, chosen variables) to a record file,
// creates the files it is told to, prints the given lines, then exits with
// a code, kills itself with SIGSEGV or sleeps.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Bench
{
namespace Testing
{

struct StandInTool
{
    enum class End
    {
        Exit,
        Crash, // SIGSEGV
        Sleep  // then exits
    };

    std::vector<std::string> standardOutput;
    std::vector<std::string> standardError;
    int exitCode = 0;
    End end = End::Exit;
    int sleepSeconds = 30;
    // Recorded with each call; "<unset>" for a variable the call lacks.
    std::vector<std::string> variables;
    // Files created (relative to the working folder) with their sizes in bytes.
    std::vector<std::pair<std::string, std::size_t>> files;

    // Writes the executable script at path; its record is path + ".calls".
    std::string write(const std::string& path) const;
};

struct StandInCall
{
    std::vector<std::string> arguments;
    std::string workingDir;
    std::map<std::string, std::string> variables;
};

// The calls recorded by the stand-in at path, oldest first.
std::vector<StandInCall> readStandInCalls(const std::string& path);

} // namespace Testing
} // namespace Bench
