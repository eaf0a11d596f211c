// Tests that run a real tool (a compiler, nm): started with an argument
// list, never through a shell, with its output collected.
#pragma once

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/StringTokenizer.h>

#include <string>
#include <vector>

namespace TestSupport
{

struct ProcessResult
{
    int status = -1;
    std::string output; // standard output and error together
};

// Runs the program with the arguments in directory (the current one when
// empty); a program that hangs is stopped after a minute and fails its test
// instead of holding the run.
inline ProcessResult runProcess(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& directory = std::string())
{
    std::vector<std::string> args{"60", program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    Poco::Pipe output;
    Poco::ProcessHandle handle = Poco::Process::launch(
        "timeout", args, directory.empty() ? Poco::Path::current() : directory, nullptr, &output,
        &output);
    Poco::PipeInputStream stream(output);
    ProcessResult result;
    Poco::StreamCopier::copyToString(stream, result.output);
    result.status = handle.wait();
    return result;
}

// Whether the program is found along PATH.
inline bool hasProgram(const std::string& program)
{
    Poco::StringTokenizer folders(Poco::Environment::get("PATH", ""), ":",
                                  Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    for (const std::string& folder : folders)
    {
        Poco::File file(folder + "/" + program);
        if (file.exists() && file.canExecute())
            return true;
    }
    return false;
}

} // namespace TestSupport
