// The placeholders ("@NAME@") a header template still holds once every
// option was put in. They stay as they are (a kit may keep one on purpose),
// and the build says which, so that a compile error they cause is found.
#pragma once

#include <regex>
#include <set>
#include <string>

namespace Bench
{
namespace ConfigPlaceholders
{

inline std::set<std::string> findLeft(const std::string& text)
{
    static const std::regex placeholder("@([A-Za-z_][A-Za-z0-9_]*)@");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

// "Warning: the template <path> keeps @A@, @B@: no option of the kit's
// option files defines them"; empty when none is left.
inline std::string describeLeft(const std::string& text, const std::string& templatePath)
{
    const std::set<std::string> left = findLeft(text);
    if (left.empty())
        return std::string();
    std::string names;
    for (const std::string& name : left)
        names += (names.empty() ? "@" : ", @") + name + "@";
    return "Warning: the template " + templatePath + " keeps " + names +
           ": no option of the kit's option files defines " + (left.size() == 1 ? "it" : "them");
}

} // namespace ConfigPlaceholders
} // namespace Bench
