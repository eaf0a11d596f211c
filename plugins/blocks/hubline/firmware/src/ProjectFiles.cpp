#include "Hub/ProjectFiles.h"

#include "Util/System/AtomicFileWriter.h"
#include "Util/System/BuildText.h"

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

void checkProjectText(const std::string& projectName, const std::string& version,
                      const std::string& sourceDirectory,
                      const FirmwareGeneratorBase::FirmwareOptionMap& options,
                      const FirmwareGeneratorBase::FileSet& cSources,
                      const FirmwareGeneratorBase::FileList& includeDirectories,
                      const FirmwareGeneratorBase::FileSet& libraries)
{
    using Util::System::BuildText::check;
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    check(projectName, "Firmware name " + quoted(projectName));
    check(version, "Firmware version " + quoted(version));
    check(sourceDirectory, "Build folder " + quoted(sourceDirectory));
    for (const auto& [name, value] : options)
        check(value, "Value " + quoted(value) + " of option " + quoted(name));
    Util::System::BuildText::checkEach(cSources, "Source file");
    Util::System::BuildText::checkEach(includeDirectories, "Include folder");
    Util::System::BuildText::checkEach(libraries, "Library");
}

} // namespace Hub
