#include "Bench/Testing/CProgram.h"

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>
#include <Poco/StreamCopier.h>
#include <Poco/StringTokenizer.h>

#include <fstream>

namespace Bench
{
namespace Testing
{

ProcessResult runProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& directory)
{
    // A program that hangs fails its test instead of holding the run.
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

bool hasProgram(const std::string& program)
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

CProgram::CProgram() = default;

std::string CProgram::path(const std::string& name) const
{
    return _folder.path().toStdString() + "/" + name;
}

std::string CProgram::write(const std::string& name, const std::string& text)
{
    std::ofstream file(path(name), std::ios::binary);
    file << text;
    return path(name);
}

ProcessResult CProgram::compile(const std::string& compiler,
                                const std::vector<std::string>& arguments)
{
    return runProcess(compiler, arguments, _folder.path().toStdString());
}

ProcessResult CProgram::run(const std::string& program, const std::vector<std::string>& arguments)
{
    return runProcess(program, arguments, _folder.path().toStdString());
}

} // namespace Testing
} // namespace Bench
