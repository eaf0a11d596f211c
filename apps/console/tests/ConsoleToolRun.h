// Runs a console tool as a script would: its own process, an argument list,
// a working folder, settings under a folder of the test's (HOME and
// XDG_CONFIG_HOME), no display; both output streams kept apart.
#pragma once

#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <QString>

#include <cstdlib>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace ConsoleTest
{

struct ToolResult
{
    int code = -1;
    std::string out;
    std::string err;
};

// home: the folder that stands for the user's home; extra variables on top.
inline ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder, const QString& home,
                          const std::map<std::string, std::string>& variables = {})
{
    // The child inherits this process's environment: no display there either.
    ::unsetenv("DISPLAY");
    Poco::Process::Env env(variables.begin(), variables.end());
    env["HOME"] = home.toStdString();
    env["XDG_CONFIG_HOME"] = home.toStdString() + "/.config";
    Poco::Pipe out;
    Poco::Pipe err;
    Poco::ProcessHandle handle =
        Poco::Process::launch(program, args, folder, nullptr, &out, &err, env);
    ToolResult result;
    // The error stream on a thread of its own, so that neither pipe fills up.
    std::thread errors(
        [&]
        {
            Poco::PipeInputStream stream(err);
            Poco::StreamCopier::copyToString(stream, result.err);
        });
    Poco::PipeInputStream stream(out);
    Poco::StreamCopier::copyToString(stream, result.out);
    errors.join();
    result.code = handle.wait();
    return result;
}

} // namespace ConsoleTest
