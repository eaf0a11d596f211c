/*
 * Writes a shell script that poses as an external tool, and reads back how that script was called.
 * Each run appends its directory, arguments and chosen environment variables to a ".calls" file
 * beside the script, then creates files, prints lines and ends as configured. readStandInCalls()
 * takes the path given to write(), and its line prefixes must match those the script prints.
 */
#include "Bench/Testing/StandInTool.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Bench
{
namespace Testing
{

namespace
{

// A shell word that stands for text exactly.
std::string quoted(const std::string& text)
{
    std::string result = "'";
    // Between single quotes only the quote itself is special, so each one closes the word, adds an
    // escaped quote and opens the word again: it's becomes 'it'\''s'.
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

} // namespace

std::string StandInTool::write(const std::string& path) const
{
    std::ostringstream script;
    script << "#!/bin/sh\n"
           << "record=" << quoted(path + ".calls") << "\n"
           << "{\n"
           << "  echo 'call'\n"
           << "  printf 'cwd=%s\\n' \"$(pwd)\"\n"
           << "  for argument in \"$@\"; do printf 'arg=%s\\n' \"$argument\"; done\n";
    // ${NAME+x} gives x for a variable that is set but empty, which keeps that case apart from
    // <unset>. The names go in unquoted, so they must be valid shell names.
    for (const std::string& name : variables)
        script << "  if [ -n \"${" << name << "+x}\" ]; then printf 'env:" << name << "=%s\\n' \"$"
               << name << "\"; else echo 'env:" << name << "=<unset>'; fi\n";
    script << "} >> \"$record\"\n";
    for (const auto& [file, size] : files)
        script << "mkdir -p \"$(dirname " << quoted(file) << ")\" && head -c " << size
               << " /dev/zero > " << quoted(file) << "\n";
    for (const std::string& line : standardOutput)
        script << "printf '%s\\n' " << quoted(line) << "\n";
    for (const std::string& line : standardError)
        script << "printf '%s\\n' " << quoted(line) << " >&2\n";
    switch (end)
    {
    case End::Crash:
        // $$ is the shell running the script, so the tool itself dies by the signal and the exit
        // line is not reached.
        script << "kill -SEGV $$\n";
        break;
    case End::Sleep:
        // exec: killing the tool kills the sleep, nothing is left behind.
        script << "exec sleep " << sleepSeconds << "\n";
        break;
    case End::Exit:
        break;
    }
    script << "exit " << exitCode << "\n";

    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        // The inner scope closes the stream before the path is returned, since Linux may refuse to
        // execute a file still open for writing.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << script.str();
        if (!out.flush())
            throw std::runtime_error("cannot write " + path);
    }
    std::filesystem::permissions(path, std::filesystem::perms::owner_all |
                                           std::filesystem::perms::group_read |
                                           std::filesystem::perms::group_exec);
    return path;
}

std::vector<StandInCall> readStandInCalls(const std::string& path)
{
    std::vector<StandInCall> calls;
    std::ifstream in(path + ".calls");
    for (std::string line; std::getline(in, line);)
    {
        if (line == "call")
            calls.emplace_back();
        else if (calls.empty())
            continue;
        else if (line.compare(0, 4, "cwd=") == 0)
            calls.back().workingDir = line.substr(4);
        else if (line.compare(0, 4, "arg=") == 0)
            calls.back().arguments.push_back(line.substr(4));
        else if (line.compare(0, 4, "env:") == 0)
        {
            // The first '=' ends the name, so env:OPT=a=b gives OPT the value a=b.
            const auto equals = line.find('=');
            calls.back().variables[line.substr(4, equals - 4)] = line.substr(equals + 1);
        }
    }
    return calls;
}

} // namespace Testing
} // namespace Bench
