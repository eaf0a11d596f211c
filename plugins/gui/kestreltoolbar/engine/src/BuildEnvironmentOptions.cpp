// The option files of an SDK: found, layered and parsed into the options.
#include "Bench/BuildEnvironment.h"

#include "Hub/FirmwareGeneratorBase.h"
#include "Hub/SdkPropertiesReader.h"
#include "Weft/Core/ComponentVersion.h"

#include <Poco/AutoPtr.h>
#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Glob.h>
#include <Poco/Path.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>
#include <Poco/Util/LayeredConfiguration.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <QtGlobal>

#include <set>
#include <vector>

namespace Bench
{

namespace
{

using Poco::Util::AbstractConfiguration;

// sRootDot is built from sRoot, so sRoot has to stay defined before it. The dot keeps a key such
// as "fw-configx.a" from counting as part of the tree.
const std::string sRoot = "fw-config";
const std::string sRootDot = sRoot + ".";

// An option file as seen from the combined configuration: its key K (or,
// with the inner prefix "kx", its key "kx." + K) answers for "fw-config." + K.
class PrefixedConfiguration : public AbstractConfiguration
{
public:
    // Holds a reference to the file, so the two views loadOptions makes of it share one parsed
    // configuration, which lives as long as either view.
    PrefixedConfiguration(Poco::AutoPtr<AbstractConfiguration> file, const std::string& inner)
        : _pFile(std::move(file)), _inner(inner)
    {
    }

protected:
    // With no inner prefix the bare root maps to an empty key, which names no property, hence the
    // test for an empty inner key.
    bool getRaw(const std::string& key, std::string& value) const override
    {
        std::string inner;
        if (!toInner(key, inner) || inner.empty() || !_pFile->hasProperty(inner))
            return false;
        // Handed on unexpanded: a reference inside the value is then expanded by the combined
        // configuration, which sees the other files as well.
        value = _pFile->getRawString(inner);
        return true;
    }
    void setRaw(const std::string& key, const std::string&) override
    {
        throw Poco::InvalidAccessException("Option files are read-only", key);
    }
    void enumerate(const std::string& key, Keys& range) const override
    {
        range.clear();
        // At the top level the view offers the root only if the file has keys behind it, so a file
        // without "kx." keys adds no entry through its kx view.
        if (key.empty())
        {
            Keys top;
            _pFile->keys(_inner, top);
            if (!top.empty())
                range.push_back(sRoot);
            return;
        }
        std::string inner;
        if (toInner(key, inner))
            _pFile->keys(inner, range);
    }

private:
    // Maps a combined key to the file's key. With the prefix "kx", "fw-config" becomes "kx" and
    // "fw-config.fw.a" becomes "kx.fw.a"; without a prefix they become "" and "fw.a". A key
    // outside the tree gives false and leaves inner as it was.
    bool toInner(const std::string& key, std::string& inner) const
    {
        std::string rest;
        if (key == sRoot)
            rest.clear();
        else if (key.compare(0, sRootDot.size(), sRootDot) == 0)
            rest = key.substr(sRootDot.size());
        else
            return false;
        if (_inner.empty())
            inner = rest;
        else
            inner = rest.empty() ? _inner : _inner + "." + rest;
        return true;
    }

    Poco::AutoPtr<AbstractConfiguration> _pFile;
    std::string _inner;
};

// The regular files of directory whose names match pattern, ignoring case,
// in path order.
std::set<std::string> findOptionFiles(const std::string& directory, const std::string& pattern)
{
    // The order has an effect: loadOptions adds the files in turn, and for a key set in two of
    // them the earlier one answers.
    std::set<std::string> files;
    if (!Poco::File(directory).exists())
        return files;
    // As case is ignored, a *SensorConfig file in the SDK folder matches the later patterns too.
    // Its repeated layers lie behind the first and change no answer.
    Poco::Glob glob(pattern, Poco::Glob::GLOB_CASELESS);
    for (Poco::DirectoryIterator it(directory), end; it != end; ++it)
    {
        try
        {
            if (glob.match(it.name()) && it->isFile())
                files.insert(it.path().toString());
        }
        catch (const Poco::FileException&)
        {
            // a dangling link holds no options
        }
    }
    return files;
}

void checkVersion(const std::string& version)
{
    // The plain "1" passes without being parsed as a version.
    if (version == "1")
        return;
    bool accepted = false;
    // Text that cannot be parsed leaves accepted false, so it ends in the same error as a wrong
    // version, with the offending text in the message.
    try
    {
        accepted = Weft::Core::ComponentVersion(version).toStrippedPatch() ==
                   Weft::Core::ComponentVersion(1, 0, 0);
    }
    catch (const Poco::Exception&)
    {
        // not a version at all
    }
    if (!accepted)
        throw Poco::DataFormatException(
            "Unexpected value for fw-config.version: Expected '1', got '" + version + "'.");
}

} // namespace

void BuildEnvironment::loadOptions()
{
    // Set only after a complete parse, so a load that threw can be tried again, while a successful
    // one is not repeated.
    if (_buildAvailable)
        return;
    // For a key present in several layers the one added first wins, so the order of the add calls
    // below is the order of precedence.
    Poco::AutoPtr<Poco::Util::LayeredConfiguration> combined(new Poco::Util::LayeredConfiguration);
    bool found = false;
    if (_pSdkProperties)
    {
        // Added first, so fw-config keys in sdk.properties override those in the option files. Its
        // presence alone also counts as a configuration found.
        combined->add(_pSdkProperties->getConfiguration());
        found = true;
    }
    Poco::Path sdk;
    sdk.parseDirectory(_sdkPath);
    Poco::Path sources(sdk);
    sources.pushDirectory("sources");
    // Listed by precedence: a file in sources overrides one in the SDK folder itself.
    const std::pair<std::string, const char*> patterns[] = {
        {sources.toString(), "*SensorConfig.properties"},
        {sdk.toString(), "*SensorConfig.properties"},
        {sdk.toString(), "*config.properties"},
        {sdk.toString(), "*Config.properties"},
    };
    for (const auto& [directory, pattern] : patterns)
    {
        for (const std::string& path : findOptionFiles(directory, pattern))
        {
            Poco::AutoPtr<AbstractConfiguration> file(
                new Poco::Util::PropertyFileConfiguration(path));
            // The plain view goes first, so a file that sets both "sensor.a.name" and
            // "kx.sensor.a.name" answers with the former.
            combined->add(new PrefixedConfiguration(file, ""));
            combined->add(new PrefixedConfiguration(file, "kx"));
            found = true;
        }
    }
    if (!found)
    {
        // Names the device and where the kit was looked at: the kit may
        // lack the device, or only its option files.
        const std::string where =
            Poco::File(sdk.toString()).exists()
                ? " has no sdk.properties and no *SensorConfig.properties, *config.properties or "
                  "*Config.properties in " +
                      sources.toString() + " or " + sdk.toString()
                : " has no SDK folder in the kit: " + sdk.toString() + " does not exist";
        throw Poco::NotFoundException("No configuration found for this device: " + getDeviceType() +
                                      " " + getVersion() + where);
    }
    parseOptions(*combined);
    _buildAvailable = true;
}

void BuildEnvironment::parseOptions(const Poco::Util::AbstractConfiguration& configuration)
{
    // A configuration without a version simply has no options; this is no error, and loadOptions
    // still marks the build as available.
    if (!configuration.hasProperty("fw-config.version"))
        return;
    checkVersion(configuration.getString("fw-config.version"));
    parseSensorOptions(configuration);
    parseFirmwareOptions(configuration);
}

void BuildEnvironment::parseSensorOptions(const Poco::Util::AbstractConfiguration& configuration)
{
    AbstractConfiguration::Keys ids;
    configuration.keys("fw-config.sensor", ids);
    // Names are gathered here and resolved after the loop, since an option may depend on one that
    // is parsed later. The inner set drops names listed twice.
    std::map<std::string, std::set<std::string>> depends;
    for (const std::string& id : ids)
    {
        const std::string key = "fw-config.sensor." + id + ".";
        // Creates the entry or, after a load that failed, reuses it, which is why the lists are
        // cleared before they are filled. Other options keep pointers to these entries, so the
        // container must not move its elements.
        SensorOption& option = _sensorOptions[id];
        option.name = id;
        option._pEnvironment = this;
        option.defName = configuration.getString(key + "type.definition", "");
        option.displayName = configuration.getString(key + "name", "");
        option.visible = configuration.getBool(key + "visible", false);
        option.values.clear();
        option.dependencies.clear();
        // A missing values key throws here already; the test below catches a list that is present
        // but blank, such as ";".
        splitValueList(configuration.getString(key + "values"), option.values);
        if (option.values.empty())
            throw Poco::IllegalStateException("Missing values for sensor option '" + id + "'");
        // The first value is evaluated even when a default is given, so the list must have been
        // found non-empty before this line.
        option.defaultValue = configuration.getString(key + "default", option.values.front());
        if (!option.checkValue(option.defaultValue))
        {
            qWarning("Wrong default value for sensor option %s", id.c_str());
            option.defaultValue = option.values.front();
        }
        // Zero stands for no sensor type, so an option without type.vsensor keeps it, and a zero
        // from the generator's lookup is treated as an unknown name.
        option.sensorType = 0;
        if (configuration.hasProperty(key + "type.vsensor"))
        {
            const std::string typeName = configuration.getString(key + "type.vsensor");
            // Drops the first 11 characters of the name: one of 15 characters leaves its last
            // four. A name of 11 or fewer becomes empty and is looked up as such.
            const std::string shortName = typeName.size() > 11 ? typeName.substr(11) : "";
            option.sensorType = _pGenerator->getSensorTypeId(shortName);
            if (option.sensorType == 0)
                throw Poco::DataFormatException("Unknown sensor-type '" + shortName + "'");
        }
        if (configuration.hasProperty(key + "depends"))
        {
            std::list<std::string> names;
            splitValueList(configuration.getString(key + "depends"), names);
            depends[id].insert(names.begin(), names.end());
        }
    }
    for (const auto& [id, names] : depends)
    {
        // By now each option has its entry, so a name not found here is missing from the
        // configuration as a whole.
        for (const std::string& name : names)
        {
            const SensorOption* dependency = findSensorOption(name);
            if (!dependency)
                throw Poco::NotFoundException("Cannot find dependency sensor option '" + name +
                                              "'");
            _sensorOptions[id].dependencies.insert(dependency);
        }
    }
    // Runs after all links are set, and starts from each option in turn. With A on B, B on C and C
    // on B, the walk from A ends quietly, but the one from B meets B again and throws.
    for (const auto& [id, option] : _sensorOptions)
        checkDependencyCycle(option, option.dependencies);
}

void BuildEnvironment::parseFirmwareOptions(const Poco::Util::AbstractConfiguration& configuration)
{
    AbstractConfiguration::Keys ids;
    configuration.keys("fw-config.fw", ids);
    for (const std::string& id : ids)
    {
        const std::string key = "fw-config.fw." + id + ".";
        FirmwareOption& option = _firmwareOptions[id];
        option.name = id;
        // Definition and name are required here: without a default, getString throws if the key is
        // missing. For a sensor option they may be absent.
        option.defName = configuration.getString(key + "type.definition");
        option.displayName = configuration.getString(key + "name");
        option.description = configuration.getString(key + "info", "");
        option.values.clear();
        option.valueDisplayNames.clear();
        splitValueList(configuration.getString(key + "values"), option.values);
        if (option.values.empty())
            throw Poco::IllegalStateException("Missing values for firmware option '" + id + "'");
        for (const std::string& value : option.values)
        {
            // Names are optional for each value: for id "a" and value "1" the key is
            // "fw-config.fw.a.value.1.name". A value without one gets no entry in the map.
            const std::string nameKey = key + "value." + value + ".name";
            if (configuration.hasProperty(nameKey))
                option.valueDisplayNames[value] = configuration.getString(nameKey);
        }
        option.defaultValue =
            configuration.getString(key + "values.default", option.values.front());
        if (!option.checkValue(option.defaultValue))
        {
            qWarning("Wrong default value for firmware option %s", id.c_str());
            option.defaultValue = option.values.front();
        }
        // Empty means the option has no false value. One that is not among the allowed values
        // stops the load, while a wrong default above is only warned about and replaced.
        option.falseValue = configuration.getString(key + "values.false", "");
        if (!option.falseValue.empty() && !option.checkValue(option.falseValue))
            throw Poco::NotFoundException("Unknown false value '" + option.falseValue +
                                          "' about firmware option '" + id + "'");
    }
}

// Appends to values without clearing them, and drops blanks and empty parts: "a; b;;c" adds a, b
// and c.
void BuildEnvironment::splitValueList(const std::string& text, std::list<std::string>& values)
{
    const Poco::StringTokenizer tokens(
        text, ";", Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    values.insert(values.end(), tokens.begin(), tokens.end());
}

void BuildEnvironment::checkDependencyCycle(const SensorOption& option,
                                            const SensorOption::SensorOptionSet& dependencies)
{
    // Each option once per walk, so a cycle that does not pass through
    // option ends the walk without a report.
    std::set<const SensorOption*> visited;
    // Starts from the dependencies, not from option itself, so meeting option at any point, even
    // as its own direct dependency, proves a cycle.
    std::vector<const SensorOption*> pending(dependencies.begin(), dependencies.end());
    while (!pending.empty())
    {
        const SensorOption* next = pending.back();
        pending.pop_back();
        if (next == &option)
            throw Poco::IllegalStateException("Cyclic-redundancy on sensor option '" +
                                              option.getDisplayName() + "'");
        if (visited.insert(next).second)
            pending.insert(pending.end(), next->dependencies.begin(), next->dependencies.end());
    }
}

// Adds the direct and indirect dependencies, but not option itself. A dependency already in the
// set is not walked again, which ends the recursion on shared or circular links; a caller that
// fills the set beforehand must therefore walk those members itself.
void BuildEnvironment::collectDependencies(const SensorOption& option,
                                           SensorOption::SensorOptionSet& dependencies)
{
    for (const SensorOption* dependency : option.dependencies)
        if (dependencies.insert(dependency).second)
            collectDependencies(*dependency, dependencies);
}

} // namespace Bench
