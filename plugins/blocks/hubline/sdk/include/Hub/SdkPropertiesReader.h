// Reads and checks the sdk.properties file of a firmware SDK: its variables,
// the ones it exports to the process environment while it lives, and the
// values of its keys after variable references and substitution rules.
// An SDK comes from elsewhere: a file whose values expand past the limits
// below is refused when it loads. Used from one thread at a time; the
// environment is process-wide.
#pragma once

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Hub
{

class SdkPropertiesReader
{
public:
    using VariableMap = std::map<std::string, std::string>;

    // The longest value an expansion may make; a longer text (a template
    // file) may grow by as much.
    static constexpr std::size_t MaxExpandedLength = 64 * 1024;
    // What loading may spend on expanding every key and variable once, in
    // bytes read and written: references that double at each level end here.
    static constexpr std::size_t MaxExpansionWork = 16 * 1024 * 1024;

    enum class Export
    {
        Now,  // the marked variables go into the environment at once
        Later // only through exportVariables(), once the caller accepts the SDK
    };

    // Loads and checks the file (relative to the working folder). A failure
    // leaves no reader and the environment as it was; a value that expands
    // past the limits gives Poco::DataException naming the file and the key.
    explicit SdkPropertiesReader(const std::string& path, Export when = Export::Now);
    // Gives every exported variable back the value it had before.
    ~SdkPropertiesReader();
    SdkPropertiesReader(const SdkPropertiesReader&) = delete;
    SdkPropertiesReader& operator=(const SdkPropertiesReader&) = delete;

    // Puts the variables marked for export into the environment (once).
    void exportVariables();
    // Gives the exported variables back their previous values; they can be
    // exported again.
    void withdrawVariables();
    // The variables marked for export with their stored values, in load order.
    const std::vector<std::pair<std::string, std::string>>& getExportedVariables() const
    {
        return _exports;
    }

    bool hasProperty(const std::string& key) const;
    // The build engine's name for hasProperty.
    bool hasKey(const std::string& key) const { return hasProperty(key); }
    // The value with references to other keys expanded; NotFoundException naming the key.
    std::string getString(const std::string& key) const;
    // True, or NotFoundException "Missing required property '<key>' from sdk.properties file".
    bool requireProperty(const std::string& key) const;
    // getString, then variables (the reader's win over extra ones), then substitution rules.
    std::string getValue(const std::string& key, const VariableMap& extra = {}) const;
    // The stored value of a variable expanded with the reader's own variables
    // and put through the substitution rules; empty for an unknown name.
    std::string getVariable(const std::string& name) const;

    const VariableMap& getVariables() const { return _variables; }
    // The file's keys as loaded, for a caller that reads them as one layer
    // of a larger configuration; never written through.
    Poco::AutoPtr<Poco::Util::AbstractConfiguration> getConfiguration() const
    {
        return Poco::AutoPtr<Poco::Util::AbstractConfiguration>(_pConfig);
    }
    // Absolute, ending with "/".
    const std::string& getSdkDir() const { return _sdkDir; }
    const std::string& getSdkVersion() const { return _sdkVersion; }

    // ${NAME}, ${NAME|DEFAULT}, ${ENV:NAME|DEFAULT}, \${...}: passes while one
    // changed something, ten at most. Poco::DataException when a pass makes
    // the text longer than MaxExpandedLength (or a longer text's length plus it).
    static std::string expandVariables(const std::string& text, const VariableMap& variables);
    static std::string expandVariablesOnce(const std::string& text, const VariableMap& variables,
                                           bool& changed);
    // <@|$|#>SUBST<s>FROM<s>TO<s>TEXT<s>: passes as above.
    static std::string applySubstRules(const std::string& text);
    static std::string applySubst(const std::string& text, bool& changed);

private:
    void load(const std::string& path);
    // Expands every key and variable once, as the reads would, within
    // MaxExpansionWork; Poco::DataException naming the file and the key.
    void checkExpansions(const std::string& sdkDir) const;
    static bool isVariableKey(const std::string& key);
    std::string describeLimit(const std::string& key, const Poco::Exception& e) const;

    // The forms behind the public ones: each byte written is taken from work,
    // Poco::DataException when it runs out.
    static std::string expandVariables(const std::string& text, const VariableMap& variables,
                                       std::size_t& work);
    static std::string expandVariablesOnce(const std::string& text, const VariableMap& variables,
                                           bool& changed, std::size_t& work);
    static std::string applySubstRules(const std::string& text, std::size_t& work);
    static std::string applySubst(const std::string& text, bool& changed, std::size_t& work);
    // Appends count bytes unless text would pass limit or work run out.
    static void appendBounded(std::string& text, const char* data, std::size_t count,
                              std::size_t limit, std::size_t& work);
    static void takeWork(std::size_t& work, std::size_t amount);
    // A key's value with references to other keys expanded as the
    // configuration does it, within the limits.
    std::string expandProperties(const std::string& value, int depth, std::size_t& work) const;

    std::string _path;

    Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> _pConfig;
    VariableMap _variables;
    std::string _sdkDir;
    std::string _sdkVersion;
    // Names marked for export with their stored values, in load order.
    std::vector<std::pair<std::string, std::string>> _exports;
    // What each exported name held before (none: unset), to give it back.
    std::vector<std::pair<std::string, std::optional<std::string>>> _previous;
};

} // namespace Hub
