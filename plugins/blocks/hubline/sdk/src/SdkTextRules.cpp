// The reader's two text passes: variable references and substitution rules.
#include "Hub/SdkPropertiesReader.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/RegularExpression.h>

#include <limits>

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

// The longest a pass may make text: a value's cap, or a longer text's own
// length plus the cap.
std::size_t limitFor(const std::string& text)
{
    const std::size_t cap = SdkPropertiesReader::MaxExpandedLength;
    return text.size() <= cap ? cap : text.size() + cap;
}

template <typename Pass> std::string repeatPasses(const std::string& text, Pass pass)
{
    std::string result = text;
    bool changed = true;
    for (int i = 0; i < sMaxPasses && changed; ++i)
        result = pass(result, changed);
    return result;
}

// Public forms: each pass is bounded by its length limit, so their work is too.
std::size_t unbounded()
{
    return std::numeric_limits<std::size_t>::max();
}

} // namespace

void SdkPropertiesReader::appendBounded(std::string& text, const char* data, std::size_t count,
                                        std::size_t limit, std::size_t& work)
{
    if (count > limit || text.size() > limit - count)
        throw Poco::DataException("Expanded text longer than " + std::to_string(limit) + " bytes");
    takeWork(work, count);
    text.append(data, count);
}

void SdkPropertiesReader::takeWork(std::size_t& work, std::size_t amount)
{
    if (amount > work)
        throw Poco::DataException("Expanding takes more than " + std::to_string(MaxExpansionWork) +
                                  " bytes of work");
    work -= amount;
}

std::string SdkPropertiesReader::expandVariablesOnce(const std::string& text,
                                                     const VariableMap& variables, bool& changed)
{
    std::size_t work = unbounded();
    return expandVariablesOnce(text, variables, changed, work);
}

std::string SdkPropertiesReader::expandVariablesOnce(const std::string& text,
                                                     const VariableMap& variables, bool& changed,
                                                     std::size_t& work)
{
    changed = false;
    const std::size_t limit = limitFor(text);
    std::string result;
    const auto append =
        [&](const std::string& part, std::string::size_type from, std::string::size_type count)
    { appendBounded(result, part.data() + from, count, limit, work); };
    std::string::size_type offset = 0;
    Poco::RegularExpression::Match match;
    while (offset <= text.size() && referencePattern().match(text, offset, match) > 0)
    {
        append(text, offset, match.offset - offset);
        const std::string found = text.substr(match.offset, match.length);
        if (found[0] == '\\')
            append(found, 1, found.size() - 1);
        else
        {
            const std::string value = lookUp(found.substr(2, found.size() - 3), variables);
            append(value, 0, value.size());
        }
        changed = true;
        offset = match.offset + match.length;
    }
    if (offset < text.size())
        append(text, offset, text.size() - offset);
    return result;
}

std::string SdkPropertiesReader::expandVariables(const std::string& text,
                                                 const VariableMap& variables)
{
    std::size_t work = unbounded();
    return expandVariables(text, variables, work);
}

std::string SdkPropertiesReader::expandVariables(const std::string& text,
                                                 const VariableMap& variables, std::size_t& work)
{
    return repeatPasses(text, [&variables, &work](const std::string& t, bool& changed)
                        { return expandVariablesOnce(t, variables, changed, work); });
}

std::string SdkPropertiesReader::applySubst(const std::string& text, bool& changed)
{
    std::size_t work = unbounded();
    return applySubst(text, changed, work);
}

std::string SdkPropertiesReader::applySubst(const std::string& text, bool& changed,
                                            std::size_t& work)
{
    changed = false;
    const std::size_t limit = limitFor(text);
    std::string result;
    const auto append =
        [&](const std::string& part, std::string::size_type from, std::string::size_type count)
    { appendBounded(result, part.data() + from, count, limit, work); };
    std::string::size_type offset = 0;
    Poco::RegularExpression::MatchVec groups;
    while (offset <= text.size() && substPattern().match(text, offset, groups) > 0)
    {
        const auto group = [&](int i) { return text.substr(groups[i].offset, groups[i].length); };
        append(text, offset, groups[0].offset - offset);
        // Left to right, without overlap; what is put in is not scanned again.
        // Written piece by piece: a short FROM and a long TO would multiply.
        const std::string from = group(2);
        const std::string to = group(3);
        const std::string body = group(4);
        std::string::size_type at = 0;
        for (auto next = body.find(from); next != std::string::npos; next = body.find(from, at))
        {
            append(body, at, next - at);
            append(to, 0, to.size());
            at = next + from.size();
        }
        append(body, at, body.size() - at);
        changed = true;
        offset = groups[0].offset + groups[0].length;
    }
    if (offset < text.size())
        append(text, offset, text.size() - offset);
    return result;
}

std::string SdkPropertiesReader::applySubstRules(const std::string& text)
{
    std::size_t work = unbounded();
    return applySubstRules(text, work);
}

std::string SdkPropertiesReader::applySubstRules(const std::string& text, std::size_t& work)
{
    return repeatPasses(text, [&work](const std::string& t, bool& changed)
                        { return applySubst(t, changed, work); });
}

} // namespace Hub
