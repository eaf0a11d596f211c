// The whole process environment taken when made and put back when gone:
// variables added meanwhile are removed, changed or removed ones restored.
// For tests of code that exports SDK and tool variables; one thread.
#pragma once

#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>

#include <map>
#include <string>

#include <unistd.h> // environ

namespace HubTest
{

class EnvironmentSnapshot
{
public:
    EnvironmentSnapshot() : _saved(current()) {}
    ~EnvironmentSnapshot()
    {
        for (const auto& [name, value] : current())
            if (!_saved.count(name))
                Hub::unsetEnvironmentVariable(name);
        for (const auto& [name, value] : _saved)
            Poco::Environment::set(name, value);
    }
    EnvironmentSnapshot(const EnvironmentSnapshot&) = delete;
    EnvironmentSnapshot& operator=(const EnvironmentSnapshot&) = delete;

    static std::map<std::string, std::string> current()
    {
        std::map<std::string, std::string> variables;
        for (char** entry = environ; *entry; ++entry)
        {
            const std::string text = *entry;
            const auto equals = text.find('=');
            if (equals != std::string::npos)
                variables[text.substr(0, equals)] = text.substr(equals + 1);
        }
        return variables;
    }

private:
    std::map<std::string, std::string> _saved;
};

} // namespace HubTest
