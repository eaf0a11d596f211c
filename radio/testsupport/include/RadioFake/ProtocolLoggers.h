// How many protocol loggers the process holds now: each logging protocol
// makes one ("Tidelink." and a number) and its owner must destroy it.
#pragma once

#include <Poco/Logger.h>

#include <string>
#include <vector>

namespace RadioFake
{

inline int protocolLoggers()
{
    std::vector<std::string> names;
    Poco::Logger::names(names);
    int count = 0;
    for (const std::string& name : names)
        count += name.rfind("Tidelink.", 0) == 0 ? 1 : 0;
    return count;
}

} // namespace RadioFake
