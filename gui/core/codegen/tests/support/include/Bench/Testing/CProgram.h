// Generated C put to the test: files in a temporary folder, compiled by a
// real compiler and run, natively or under an emulator, with what they print
// collected.
#pragma once

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

struct ProcessResult
{
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the program with the arguments (no shell), stopped after a minute.
ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory = std::string());
// Whether the program is found along PATH.
bool hasProgram(const std::string& program);

class CProgram
{
public:
    CProgram();

    // Writes the file into the folder; returns its path.
    std::string write(const std::string& name, const std::string& text);
    std::string path(const std::string& name) const;

    // compiler arguments... -o <output> in the folder.
    ProcessResult compile(const std::string& compiler, const std::vector<std::string>& arguments);
    ProcessResult run(const std::string& program, const std::vector<std::string>& arguments = {});

private:
    QTemporaryDir _folder;
};

} // namespace Testing
} // namespace Bench
