/*
 * Keeps the header names of all tables in one string of entries such as "tab0col2 Speed;" and
 * finds, replaces or removes a single one. Both find and replace walk the string through
 * forEachEntry, so text that matches no entry is skipped, and replace drops it from its result.
 */
#include "Bench/ConsoleHeaderNames.h"

#include <functional>

namespace Bench
{

namespace
{

// Calls found(whole entry, key, name) for each entry in order.
void forEachEntry(
    const Poco::RegularExpression& pattern, const std::string& names,
    const std::function<void(const std::string&, const std::string&, const std::string&)>& found)
{
    Poco::RegularExpression::MatchVec groups;
    std::string::size_type offset = 0;
    while (offset < names.size() && pattern.match(names, offset, groups) > 0)
    {
        // Group 1 is the key, group 2 only row or col, group 3 the name. The whole match includes
        // trailing spaces, so the next search starts behind them.
        const auto& whole = groups[0];
        found(names.substr(whole.offset, whole.length),
              names.substr(groups[1].offset, groups[1].length),
              names.substr(groups[3].offset, groups[3].length));
        offset = whole.offset + whole.length;
    }
}

} // namespace

std::string ConsoleHeaderNames::key(int table, int orientation, int index)
{
    // Any orientation other than 1 counts as a row.
    return "tab" + std::to_string(table) + (orientation == 1 ? "col" : "row") +
           std::to_string(index);
}

std::string ConsoleHeaderNames::find(const std::string& names, const std::string& key)
{
    std::string result;
    forEachEntry(entry(), names,
                 [&](const std::string&, const std::string& entryKey, const std::string& name)
                 {
                     // The walk goes on after a hit, so the last of several equal keys wins.
                     if (entryKey == key)
                         result = name;
                 });
    return result;
}

std::string ConsoleHeaderNames::replace(const std::string& names, const std::string& key,
                                        const std::string& name)
{
    std::string result;
    forEachEntry(entry(), names,
                 [&](const std::string& whole, const std::string& entryKey, const std::string&)
                 {
                     if (entryKey != key)
                         result += whole;
                 });
    // An empty name just removes the entry. A new one goes to the end: B for tab0row1 turns
    // "tab0row1 A;tab0col0 X;" into "tab0col0 X;tab0row1 B;".
    if (!name.empty())
        result += key + " " + name + ";";
    return result;
}

const Poco::RegularExpression& ConsoleHeaderNames::entry()
{
    static const Poco::RegularExpression pattern(
        "(tab[[:digit:]]+(row|col)[[:digit:]]+)[[:space:]]([^;]+);[[:space:]]*", 0, true);
    return pattern;
}

} // namespace Bench
