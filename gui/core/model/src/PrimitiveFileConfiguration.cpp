/*
 * Lets a configuration file written in the "primitive" layout be read with keys of the "filter"
 * layout. The constructor loads the document, and the Poco hooks getRaw, setRaw and enumerate pass
 * each key through translateKey before the XML base class sees it.
 */
#include "Bench/PrimitiveFileConfiguration.h"

#include "Bench/HelpEngine.h"

namespace Bench
{

namespace
{

// Replaces "[" + from at position at by "[" + to; moves at past the next "]".
void renameAttribute(std::string& key, std::string::size_type& at, const std::string& from,
                     const std::string& to)
{
    // The name is matched as a prefix, so both "[@name]" and "[@name=Blur]" are renamed. If the
    // text at this position differs, key and at stay as they are.
    const std::string pattern = "[" + from;
    if (key.compare(at, pattern.size(), pattern) != 0)
        return;
    key.replace(at, pattern.size(), "[" + to);
    const std::string::size_type close = key.find(']', at + 1 + to.size());
    // Without a closing bracket the search that follows starts again at the beginning of the key.
    at = close == std::string::npos ? 0 : close + 1;
}

} // namespace

PrimitiveFileConfiguration::PrimitiveFileConfiguration(const std::string& path)
{
    HelpEngine::loadDocument(*this, path);
}

PrimitiveFileConfiguration::~PrimitiveFileConfiguration() = default;

std::string PrimitiveFileConfiguration::translateKey(const std::string& key)
{
    // For example "filter[@name=Blur].inputpins.pin[@dynamicname=in]" becomes
    // "primitive[@block-name=Blur].inputpin[@name=in]". A key without "filter" is returned
    // unchanged.
    std::string translated = key;
    std::string::size_type at = translated.find("filter");
    if (at == std::string::npos)
        return translated;
    translated.replace(at, 6, "primitive");
    // Steps over the nine letters of "primitive", to where an attribute would start.
    at += 9;
    renameAttribute(translated, at, "@name", "@block-name");
    const std::pair<const char*, const char*> parts[] = {{"inputpins.pin", "inputpin"},
                                                         {"outputpins.pin", "outputpin"},
                                                         {"properties.property", "property"}};
    for (const auto& part : parts)
    {
        const std::string from = part.first;
        const std::string::size_type found = translated.find(from, at);
        if (found == std::string::npos)
            continue;
        const std::string to = part.second;
        translated.replace(found, from.size(), to);
        at = found + to.size();
        renameAttribute(translated, at, "@dynamicname", "@name");
        // One key addresses one kind of part, so the first match ends the search.
        break;
    }
    return translated;
}

bool PrimitiveFileConfiguration::getRaw(const std::string& key, std::string& value) const
{
    return XMLConfiguration::getRaw(translateKey(key), value);
}

void PrimitiveFileConfiguration::setRaw(const std::string& key, const std::string& value)
{
    XMLConfiguration::setRaw(translateKey(key), value);
}

void PrimitiveFileConfiguration::enumerate(const std::string& key, Keys& range) const
{
    // Only the key is translated; the names put in range are those used in the document.
    XMLConfiguration::enumerate(translateKey(key), range);
}

} // namespace Bench
