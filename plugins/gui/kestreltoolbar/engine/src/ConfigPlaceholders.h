// The configuration placeholders ("@CFG_...@", "@KX51XX_CFG_...@") a
// header template still holds once every option was put in: a firmware
// built with one left would not be the configuration the user chose.
#pragma once

#include <Poco/Exception.h>

#include <regex>
#include <set>
#include <string>

namespace Bench
{
namespace ConfigPlaceholders
{

inline std::set<std::string> findLeft(const std::string& text)
{
    static const std::regex placeholder("@([A-Z0-9_]*CFG_[A-Za-z0-9_]*)@");
    std::set<std::string> names;
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        names.insert((*it)[1].str());
    return names;
}

// Poco::DataException naming the template and each placeholder left.
inline void requireNoneLeft(const std::string& text, const std::string& templatePath)
{
    const std::set<std::string> left = findLeft(text);
    if (left.empty())
        return;
    std::string names;
    for (const std::string& name : left)
        names += (names.empty() ? "@" : ", @") + name + "@";
    throw Poco::DataException("The template " + templatePath + " keeps " + names +
                              ": no option of the kit's option files defines " +
                              (left.size() == 1 ? "it" : "them"));
}

} // namespace ConfigPlaceholders
} // namespace Bench
