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
                      const FirmwareGeneratorBase::FileSet& libraries,
                      Util::System::BuildText::Blanks pathBlanks)
{
    using Util::System::BuildText::Blanks;
    using Util::System::BuildText::checkArgument;
    using Util::System::BuildText::checkEachArgument;
    const auto quoted = [](const std::string& text) { return "'" + text + "'"; };
    checkArgument(projectName, "Firmware name " + quoted(projectName), Blanks::Refused);
    // A version tag may begin with "-": it stands inside a string.
    Util::System::BuildText::checkWord(version, "Firmware version " + quoted(version));
    checkArgument(sourceDirectory, "Build folder " + quoted(sourceDirectory), pathBlanks);
    // Values of the kit's own lists, which the build checks against them.
    for (const auto& [name, value] : options)
        Util::System::BuildText::check(value,
                                       "Value " + quoted(value) + " of option " + quoted(name));
    checkEachArgument(cSources, "Source file", pathBlanks);
    checkEachArgument(includeDirectories, "Include folder", pathBlanks);
    checkEachArgument(libraries, "Library", pathBlanks);
}

} // namespace Hub
