// Tests that run a real tool (a compiler, nm, a program of the build):
// started with an argument list, never through a shell, with its output
// collected.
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
#include <thread>
#include <vector>

namespace TestSupport
{

struct ProcessResult
{
    int status = -1;
    std::string output; // standard output and error together
};

// Starts the program with the arguments in directory (the current one when
// empty), with variables on top of this process's environment; a program
// that hangs is stopped after a minute and fails its test instead of holding
// the run.
inline Poco::ProcessHandle launchProcess(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& directory, Poco::Pipe& output,
                                         Poco::Pipe& errors,
                                         const Poco::Process::Env& variables = {})
{
    std::vector<std::string> args{"60", program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return Poco::Process::launch("timeout", args,
                                 directory.empty() ? Poco::Path::current() : directory, nullptr,
                                 &output, &errors, variables);
}

// The program's run with its standard output and error together.
inline ProcessResult runProcess(const std::string& program,
                                const std::vector<std::string>& arguments,
                                const std::string& directory = std::string())
{
    Poco::Pipe output;
    Poco::ProcessHandle handle = launchProcess(program, arguments, directory, output, output);
    Poco::PipeInputStream stream(output);
    ProcessResult result;
    Poco::StreamCopier::copyToString(stream, result.output);
    result.status = handle.wait();
    return result;
}

struct SeparateProcessResult
{
    int status = -1;
    std::string output;
    std::string errors;
};

// The program's run with its standard output and error apart.
inline SeparateProcessResult runProcessApart(const std::string& program,
                                             const std::vector<std::string>& arguments,
                                             const std::string& directory,
                                             const Poco::Process::Env& variables = {})
{
    Poco::Pipe output;
    Poco::Pipe errors;
    Poco::ProcessHandle handle =
        launchProcess(program, arguments, directory, output, errors, variables);
    SeparateProcessResult result;
    // The error stream on a thread of its own, so that neither pipe fills up.
    std::thread reader(
        [&]
        {
            Poco::PipeInputStream stream(errors);
            Poco::StreamCopier::copyToString(stream, result.errors);
        });
    Poco::PipeInputStream stream(output);
    Poco::StreamCopier::copyToString(stream, result.output);
    reader.join();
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
