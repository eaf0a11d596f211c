// The load-time check that every value of an SDK file expands within the
// reader's limits, so that no later read of a file from elsewhere can grow
// without bound.
#include "Hub/SdkPropertiesReader.h"

#include "SdkPropertyFile.h"

#include <Poco/Exception.h>

namespace Hub
{

namespace
{

const std::string sVariablePrefix = "sdk.var.";

// Deeper nesting is refused by the configuration itself.
const int sMaxPropertyDepth = 10;

// A reference looked up costs more than its bytes: one that names an empty
// key writes nothing.
const std::size_t sReferenceWork = 64;

} // namespace

std::string SdkPropertiesReader::expandProperties(const std::string& value, int depth,
                                                  std::size_t& work) const
{
    if (depth > sMaxPropertyDepth)
        throw Poco::CircularReferenceException("Too many property references encountered");
    std::string result;
    const auto append = [&](const std::string& text)
    { appendBounded(result, text.data(), text.size(), MaxExpandedLength, work); };
    // As the configuration reads a value: "${key}" of a key of the file is
    // its expanded value, any other text stays as written.
    std::string::size_type at = 0;
    while (at < value.size())
    {
        const std::string::size_type dollar = value.find('$', at);
        if (dollar == std::string::npos || dollar + 1 >= value.size() || value[dollar + 1] != '{')
        {
            const std::string::size_type end =
                dollar == std::string::npos ? value.size() : dollar + 1;
            append(value.substr(at, end - at));
            at = end;
            continue;
        }
        append(value.substr(at, dollar - at));
        const std::string::size_type close = value.find('}', dollar + 2);
        const std::string name = value.substr(
            dollar + 2, close == std::string::npos ? std::string::npos : close - dollar - 2);
        at = close == std::string::npos ? value.size() : close + 1;
        if (!_pConfig->hasProperty(name))
        {
            append("${" + name + "}");
            continue;
        }
        takeWork(work, sReferenceWork);
        append(expandProperties(_pConfig->getRawString(name), depth + 1, work));
    }
    return result;
}

bool SdkPropertiesReader::isVariableKey(const std::string& key)
{
    return key.compare(0, sVariablePrefix.size(), sVariablePrefix) == 0 &&
           key.find('.', sVariablePrefix.size()) == std::string::npos;
}

void SdkPropertiesReader::checkExpansions(const std::string& sdkDir) const
{
    std::size_t work = MaxExpansionWork;
    // Each key as the configuration gives it, and the variables as loading
    // will define them.
    std::map<std::string, std::string> values;
    VariableMap variables;
    // Loading made the configuration.
    const auto& file = static_cast<const SdkPropertyFile&>(*_pConfig);
    for (auto entry = file.begin(); entry != file.end(); ++entry)
    {
        const std::string& key = entry->first;
        try
        {
            const std::string value = expandProperties(entry->second, 1, work);
            values[key] = value;
            if (isVariableKey(key))
                variables[key.substr(sVariablePrefix.size())] = value;
        }
        catch (const Poco::CircularReferenceException&)
        {
            // Reading the key raises it, as it always has.
        }
        catch (const Poco::DataException& e)
        {
            throw Poco::DataException(describeLimit(key, e));
        }
    }
    variables["SDK_DIR"] = sdkDir;
    // A variable's value is also the value of its key.
    for (const auto& [key, value] : values)
    {
        try
        {
            applySubstRules(expandVariables(value, variables, work), work);
        }
        catch (const Poco::DataException& e)
        {
            throw Poco::DataException(describeLimit(key, e));
        }
    }
}

std::string SdkPropertiesReader::describeLimit(const std::string& key,
                                               const Poco::Exception& e) const
{
    const std::string what = isVariableKey(key)
                                 ? "variable '" + key.substr(sVariablePrefix.size()) + "'"
                                 : "key '" + key + "'";
    return "SDK file '" + _path + "' refused: " + what + ": " + e.message();
}

} // namespace Hub
