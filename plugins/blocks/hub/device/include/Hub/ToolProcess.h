// An external tool (a flasher) run to its end under a time limit, its output
// handed on line by line.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Hub
{

using ToolLineSink = std::function<void(const std::string& line)>;

// Runs tool with the arguments in directory (the process's environment plus
// environment), its standard input closed and its standard output and error
// to sink, one line at a time without carriage returns. The exit code, or -1
// when the time limit ended it (the tool is then killed); the launch's
// Poco::SystemException when it cannot start.
int runToolWithTimeLimit(const std::string& tool, const std::vector<std::string>& arguments,
                         const std::string& directory, const ToolLineSink& sink,
                         std::chrono::milliseconds timeLimit,
                         const std::map<std::string, std::string>& environment = {});

} // namespace Hub
