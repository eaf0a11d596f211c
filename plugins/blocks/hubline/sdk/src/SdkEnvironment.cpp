#include "Hub/SdkEnvironment.h"

#include <Poco/Environment.h>
#include <Poco/Environment_UNIX.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <cstdlib>

namespace Hub
{

namespace
{

// Poco guards getenv and putenv with one private mutex but offers no unset.
// An explicit instantiation is the one place the language lets code name a
// private member; the friend it defines hands out the mutex's address.
Poco::FastMutex& pocoEnvironmentMutex();

template <Poco::FastMutex* Mutex> struct PocoEnvironmentMutexAccess
{
    friend Poco::FastMutex& pocoEnvironmentMutex() { return *Mutex; }
};
template struct PocoEnvironmentMutexAccess<&Poco::EnvironmentImpl::_mutex>;

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

std::string makeSdkPathVariableName(const std::string& sdkName)
{
    std::string::size_type first = 0;
    std::string::size_type last = sdkName.size();
    while (first < last && isBlank(sdkName[first]))
        ++first;
    while (last > first && isBlank(sdkName[last - 1]))
        --last;
    std::string name = sdkName.substr(first, last - first);
    for (char& c : name)
    {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (c == ' ' || c == '-' || c == '.')
            c = '_';
    }
    return "VLTN_SDK_" + name + "_PATH";
}

void unsetEnvironmentVariable(const std::string& name)
{
    Poco::FastMutex::ScopedLock lock(pocoEnvironmentMutex());
    if (::unsetenv(name.c_str()) != 0)
        throw Poco::SystemException("cannot remove environment variable: " + name);
}

std::optional<std::string> findEnvironmentVariable(const std::string& name)
{
    try
    {
        return Poco::Environment::get(name);
    }
    catch (const Poco::NotFoundException&)
    {
        return std::nullopt;
    }
}

void restoreEnvironmentVariable(const std::string& name, const std::optional<std::string>& value)
{
    if (value)
        Poco::Environment::set(name, *value);
    else
        unsetEnvironmentVariable(name);
}

} // namespace Hub
