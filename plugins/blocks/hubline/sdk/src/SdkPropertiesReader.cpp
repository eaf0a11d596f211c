#include "Hub/SdkPropertiesReader.h"

#include "Hub/SdkEnvironment.h"
#include "SdkPropertyFile.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

namespace Hub
{

namespace
{

const std::string sVariablePrefix = "sdk.var.";

} // namespace

SdkPropertiesReader::SdkPropertiesReader(const std::string& path, Export when)
{
    load(path);
    if (when == Export::Now)
        exportVariables();
}

SdkPropertiesReader::~SdkPropertiesReader()
{
    try
    {
        withdrawVariables();
    }
    catch (...)
    {
        // unsetenv fails only for a name the reader could never have set
    }
}

void SdkPropertiesReader::load(const std::string& path)
{
    if (!Poco::File(path).exists())
        throw Poco::NotFoundException("File '" + path + "' does not exist");
    _path = path;
    _pConfig = new SdkPropertyFile(path);
    // Before any value is read: the configuration's own expansion has no bound.
    Poco::Path directory(path);
    directory.makeAbsolute().setFileName("");
    checkExpansions(directory.toString());

    for (const char* key : {"version", "sdk.version", "sdk.device"})
        requireProperty(key);
    _sdkVersion = getString("sdk.version");
    if (getString("version") != "2")
        throw Poco::RuntimeException("Unsupported sdk.properties file format version.");

    Poco::Util::AbstractConfiguration::Keys names;
    _pConfig->keys("sdk.var", names);
    for (const std::string& name : names)
    {
        const std::string value = getString(sVariablePrefix + name);
        _variables[name] = value;
        const std::string exportKey = sVariablePrefix + name + ".export";
        if (_pConfig->hasProperty(exportKey) && _pConfig->getBool(exportKey))
            _exports.emplace_back(name, value);
    }

    _sdkDir = directory.toString();
    _variables["SDK_DIR"] = _sdkDir;
}

void SdkPropertiesReader::exportVariables()
{
    if (!_previous.empty())
        return;
    try
    {
        for (const auto& [name, value] : _exports)
        {
            _previous.emplace_back(name, findEnvironmentVariable(name));
            Poco::Environment::set(name, value);
        }
    }
    catch (...)
    {
        withdrawVariables();
        throw;
    }
}

void SdkPropertiesReader::withdrawVariables()
{
    // Last set first, so a name exported twice ends with its first previous value.
    while (!_previous.empty())
    {
        const auto [name, value] = _previous.back();
        _previous.pop_back();
        restoreEnvironmentVariable(name, value);
    }
}

bool SdkPropertiesReader::hasProperty(const std::string& key) const
{
    return _pConfig->hasProperty(key);
}

std::string SdkPropertiesReader::getString(const std::string& key) const
{
    return _pConfig->getString(key);
}

bool SdkPropertiesReader::requireProperty(const std::string& key) const
{
    if (!hasProperty(key))
        throw Poco::NotFoundException("Missing required property '" + key +
                                      "' from sdk.properties file");
    return true;
}

std::string SdkPropertiesReader::getValue(const std::string& key, const VariableMap& extra) const
{
    VariableMap variables = _variables;
    variables.insert(extra.begin(), extra.end()); // keeps the reader's own on equal names
    const std::string value = getString(key);
    try
    {
        return applySubstRules(expandVariables(value, variables));
    }
    catch (const Poco::DataException& e)
    {
        throw Poco::DataException(describeLimit(key, e));
    }
}

std::string SdkPropertiesReader::getVariable(const std::string& name) const
{
    const auto found = _variables.find(name);
    const std::string stored = found == _variables.end() ? std::string() : found->second;
    try
    {
        return applySubstRules(expandVariables(stored, _variables));
    }
    catch (const Poco::DataException& e)
    {
        throw Poco::DataException(describeLimit(sVariablePrefix + name, e));
    }
}

} // namespace Hub
