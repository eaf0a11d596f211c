// Runs a console tool as a script would: its own process, an argument list,
// a working folder, settings under a folder of the test's (HOME and
// XDG_CONFIG_HOME), no display; both output streams kept apart.
#pragma once

#include "Bench/Testing/EnvironmentGuard.h"

#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The child has this process's environment, the variables given on top.
inline ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                          const std::string& folder,
                          const std::map<std::string, std::string>& variables)
{
    Poco::Pipe out;
    Poco::Pipe err;
    const Poco::Process::Env env(variables.begin(), variables.end());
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

// A temporary folder for the files of one test, which is also the folder the
// tools start from and the home of their settings.
class ToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(_folder.isValid());
        ::unsetenv("DISPLAY");
    }

    QString path(const QString& name) const { return _folder.filePath(name); }

    ToolResult runIn(const std::string& program, const std::vector<std::string>& args,
                     const QString& folder, std::map<std::string, std::string> variables = {})
    {
        variables["HOME"] = path("home").toStdString();
        variables["XDG_CONFIG_HOME"] = path("home/.config").toStdString();
        return runTool(program, args, folder.toStdString(), variables);
    }

    Bench::Testing::EnvironmentGuard _environment;
    QTemporaryDir _folder;
};

} // namespace ConsoleTest
