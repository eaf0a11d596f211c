// The console's header names text: entries "tab<t>(row|col)<i> <name>;"
// (indexes decimal from 0, one white-space character before the name, any
// white space after the ";"); text that is no entry is skipped.
#pragma once

#include <Poco/RegularExpression.h>

#include <string>

namespace Bench
{

class ConsoleHeaderNames
{
public:
    // Orientation 1 names a column header, anything else a row header.
    static std::string key(int table, int orientation, int index);
    // The name of the last entry of that key; empty when there is none.
    static std::string find(const std::string& names, const std::string& key);
    // The entries of other keys in their order, then the new one when name
    // is not empty; unmatched text is dropped.
    static std::string replace(const std::string& names, const std::string& key,
                               const std::string& name);

private:
    static const Poco::RegularExpression& entry();
};

} // namespace Bench
