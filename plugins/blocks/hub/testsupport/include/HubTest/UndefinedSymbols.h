// The symbols a library uses but does not define, as nm lists them: the
// check that a driver library never allocates reads them.
#pragma once

#include <Poco/Exception.h>
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

#include <set>
#include <sstream>
#include <string>

namespace HubTest
{

// Poco::RuntimeException when nm fails.
inline std::set<std::string> undefinedSymbols(const std::string& nm, const std::string& library)
{
    Poco::Pipe output;
    Poco::ProcessHandle process =
        Poco::Process::launch(nm, {"-u", library}, nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    std::set<std::string> undefined;
    std::string line;
    while (std::getline(stream, line))
    {
        std::istringstream fields(line);
        std::string type, name;
        fields >> type >> name;
        if (!name.empty())
            undefined.insert(name);
    }
    if (process.wait() != 0)
        throw Poco::RuntimeException("nm failed on", library);
    return undefined;
}

} // namespace HubTest
