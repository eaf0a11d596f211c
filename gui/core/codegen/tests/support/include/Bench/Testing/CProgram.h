// Generated C put to the test: files in a temporary folder, compiled by a
// real compiler and run, natively or under an emulator, with what they print
// collected.
#pragma once

#include "ProcessRun.h"

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

using TestSupport::hasProgram;
using TestSupport::ProcessResult;
using TestSupport::runProcess;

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
