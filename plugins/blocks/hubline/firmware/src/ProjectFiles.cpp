#include "Hub/ProjectFiles.h"

#include "Util/System/AtomicFileWriter.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/String.h>

namespace Hub
{

std::string replacePlaceholders(std::string text, const PlaceholderMap& placeholders)
{
    for (const auto& [name, value] : placeholders)
        Poco::replaceInPlace(text, "@" + name + "@", value);
    return text;
}

std::string readWholeFile(const std::string& path)
{
    Poco::FileInputStream in(path, std::ios::in | std::ios::binary);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

bool writeFileIfChanged(const std::string& path, const std::string& text)
{
    const bool exists = Poco::File(path).exists();
    if ((exists ? readWholeFile(path) : std::string()) == text)
        return false;
    Util::System::AtomicFileWriter::save(path, text);
    return true;
}

} // namespace Hub
