// The SDK property reader on any file: it loads or refuses it, and a file it
// loads reads back within the limits, every key and variable (expanded with
// the reader's variables and the substitution rules) no longer than a value
// may be, and with no limit error left for a read to meet. The text
// operations on the raw input stay within their own bounds.
#include "FuzzCheck.h"
#include "FuzzFolder.h"

#include "Hub/SdkPropertiesReader.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>

using Hub::SdkPropertiesReader;

namespace
{

const std::size_t kMaxLength = SdkPropertiesReader::MaxExpandedLength;

// Every key below prefix, depth first.
void readKeys(const SdkPropertiesReader& reader, const Poco::Util::AbstractConfiguration& config,
              const std::string& prefix)
{
    Poco::Util::AbstractConfiguration::Keys names;
    config.keys(prefix, names);
    for (const std::string& name : names)
    {
        // A key with an empty part would list itself again.
        if (name.empty())
            continue;
        const std::string key = prefix.empty() ? name : prefix + "." + name;
        if (reader.hasProperty(key))
        {
            try
            {
                FUZZ_CHECK(reader.getValue(key).size() <= kMaxLength);
            }
            catch (const Poco::CircularReferenceException&)
            {
                // A reference cycle between keys is refused when the key is read.
            }
        }
        readKeys(reader, config, key);
    }
}

void checkTextOperations(const std::string& text, const SdkPropertiesReader::VariableMap& variables)
{
    const std::size_t limit = text.size() <= kMaxLength ? kMaxLength : text.size() + kMaxLength;
    try
    {
        FUZZ_CHECK(SdkPropertiesReader::expandVariables(text, variables).size() <= limit);
    }
    catch (const Poco::DataException&)
    {
    }
    try
    {
        FUZZ_CHECK(SdkPropertiesReader::applySubstRules(text).size() <= limit);
    }
    catch (const Poco::DataException&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzFolder folder("qb-sdk-fuzz");
    const std::string path = folder.write("sdk.properties", data, size);
    const std::string text(reinterpret_cast<const char*>(data), size);
    SdkPropertiesReader::VariableMap variables;
    bool loaded = false;
    try
    {
        // Exports nothing: the process environment stays as it is.
        SdkPropertiesReader reader(path, SdkPropertiesReader::Export::Later);
        loaded = true;
        variables = reader.getVariables();
        for (const auto& variable : variables)
            FUZZ_CHECK(reader.getVariable(variable.first).size() <= kMaxLength);
        readKeys(reader, *reader.getConfiguration(), "");
    }
    catch (const Poco::Exception& e)
    {
        // The limits' own error (its subclasses are the file's other faults)
        // comes only while loading, naming the file.
        if (typeid(e) == typeid(Poco::DataException))
        {
            FUZZ_CHECK(!loaded);
            FUZZ_CHECK(e.message().rfind("SDK file '" + path + "' refused: ", 0) == 0);
        }
    }
    checkTextOperations(text, variables);
    return 0;
}
