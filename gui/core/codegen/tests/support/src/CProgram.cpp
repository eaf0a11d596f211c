/*
 * Keeps a test program's files in one temporary folder that QTemporaryDir removes with the object,
 * so a returned path is good only while the CProgram lives.
 */
#include "Bench/Testing/CProgram.h"

#include <fstream>

namespace Bench
{
namespace Testing
{

CProgram::CProgram() = default;

std::string CProgram::path(const std::string& name) const
{
    return _folder.path().toStdString() + "/" + name;
}

std::string CProgram::write(const std::string& name, const std::string& text)
{
    // Binary mode keeps line ends as given; the stream closes before the caller can use the path.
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
