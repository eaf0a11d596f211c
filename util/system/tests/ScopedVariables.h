// Sets or removes environment variables for one test and puts their previous
// values back. Poco has no unset, so variables are removed with unsetenv: the
// tests that use it run on one thread.
#pragma once

#include <Poco/Environment.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport
{

class ScopedVariables
{
public:
    // Removes every variable of names, then sets those of values.
    explicit ScopedVariables(const std::vector<std::string>& names,
                             const std::map<std::string, std::string>& values = {})
    {
        for (const std::string& name : names)
        {
            _saved[name] = Poco::Environment::has(name)
                               ? std::optional<std::string>(Poco::Environment::get(name))
                               : std::nullopt;
            ::unsetenv(name.c_str());
        }
        for (const auto& [name, value] : values)
            Poco::Environment::set(name, value);
    }
    ~ScopedVariables()
    {
        for (const auto& [name, value] : _saved)
        {
            if (value)
                Poco::Environment::set(name, *value);
            else
                ::unsetenv(name.c_str());
        }
    }
    ScopedVariables(const ScopedVariables&) = delete;
    ScopedVariables& operator=(const ScopedVariables&) = delete;

private:
    std::map<std::string, std::optional<std::string>> _saved;
};

} // namespace TestSupport
