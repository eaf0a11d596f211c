// The reader's two text passes: variable references and substitution rules.
#include "Hub/SdkPropertiesReader.h"

#include <Poco/Environment.h>
#include <Poco/RegularExpression.h>
#include <Poco/String.h>

namespace Hub
{

namespace
{

const int sMaxPasses = 10;

const Poco::RegularExpression& referencePattern()
{
    // An optional backslash, "${", anything but braces, "}".
    static const Poco::RegularExpression pattern(R"(\\?\${[^{}]*})");
    return pattern;
}

const Poco::RegularExpression& substPattern()
{
    // Shortest matches on one line: the rule ends at the fourth separator.
    static const Poco::RegularExpression pattern(R"([@\$\#]SUBST(.)(.+)\1(.*)\1(.*)\1)",
                                                 Poco::RegularExpression::RE_MULTILINE |
                                                     Poco::RegularExpression::RE_UNGREEDY);
    return pattern;
}

std::string lookUp(const std::string& reference, const SdkPropertiesReader::VariableMap& variables)
{
    std::string name = reference;
    std::string fallback;
    const auto bar = reference.find('|');
    if (bar != std::string::npos)
    {
        name = reference.substr(0, bar);
        fallback = reference.substr(bar + 1);
    }
    if (name.compare(0, 4, "ENV:") == 0)
    {
        const std::string variable = name.substr(4);
        // An empty name is no variable (and Poco would look up garbage).
        return !variable.empty() && Poco::Environment::has(variable)
                   ? Poco::Environment::get(variable)
                   : fallback;
    }
    const auto found = variables.find(name);
    return found == variables.end() ? fallback : found->second;
}

template <typename Pass> std::string repeatPasses(const std::string& text, Pass pass)
{
    std::string result = text;
    bool changed = true;
    for (int i = 0; i < sMaxPasses && changed; ++i)
        result = pass(result, changed);
    return result;
}

} // namespace

std::string SdkPropertiesReader::expandVariablesOnce(const std::string& text,
                                                     const VariableMap& variables, bool& changed)
{
    changed = false;
    std::string result;
    std::string::size_type offset = 0;
    Poco::RegularExpression::Match match;
    while (offset <= text.size() && referencePattern().match(text, offset, match) > 0)
    {
        result.append(text, offset, match.offset - offset);
        const std::string found = text.substr(match.offset, match.length);
        if (found[0] == '\\')
            result += found.substr(1);
        else
            result += lookUp(found.substr(2, found.size() - 3), variables);
        changed = true;
        offset = match.offset + match.length;
    }
    if (offset < text.size())
        result.append(text, offset, std::string::npos);
    return result;
}

std::string SdkPropertiesReader::expandVariables(const std::string& text,
                                                 const VariableMap& variables)
{
    return repeatPasses(text, [&variables](const std::string& t, bool& changed)
                        { return expandVariablesOnce(t, variables, changed); });
}

std::string SdkPropertiesReader::applySubst(const std::string& text, bool& changed)
{
    changed = false;
    std::string result;
    std::string::size_type offset = 0;
    Poco::RegularExpression::MatchVec groups;
    while (offset <= text.size() && substPattern().match(text, offset, groups) > 0)
    {
        const auto group = [&](int i) { return text.substr(groups[i].offset, groups[i].length); };
        result.append(text, offset, groups[0].offset - offset);
        // Left to right, without overlap; what is put in is not scanned again.
        result += Poco::replace(group(4), group(2), group(3));
        changed = true;
        offset = groups[0].offset + groups[0].length;
    }
    if (offset < text.size())
        result.append(text, offset, std::string::npos);
    return result;
}

std::string SdkPropertiesReader::applySubstRules(const std::string& text)
{
    return repeatPasses(text,
                        [](const std::string& t, bool& changed) { return applySubst(t, changed); });
}

} // namespace Hub
