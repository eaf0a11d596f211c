// What both kinds of firmware project do with their template files: the
// "@NAME@" placeholders replaced, and outputs written only when their text
// changes, so that a build redoes nothing for an unchanged project.
#pragma once

#include "Hub/FirmwareGeneratorBase.h"
#include "Util/System/BuildText.h"

#include <map>
#include <string>

namespace Hub
{

using PlaceholderMap = std::map<std::string, std::string>;

// Every "@" + name + "@" replaced by its value, entry by entry in map order.
std::string replacePlaceholders(std::string text, const PlaceholderMap& placeholders);

// The whole file, bytes as they are; the file library's error when it
// cannot be read.
std::string readWholeFile(const std::string& path);

// Writes text to path (atomically) unless the file holds it already; a
// missing file counts as empty, so an empty text creates nothing. True when
// it wrote.
bool writeFileIfChanged(const std::string& path, const std::string& text);

// What a project brings into the generated Makefile, checked before the first
// file is written: Poco::InvalidArgumentException "<what> holds '<c>': not
// allowed in a firmware build" for a character make or a shell reads as
// syntax, "<what> begins with '-'" for a name or path a tool would read as
// an option (Util::System::BuildText). pathBlanks: whether the folder and
// file paths may hold blanks, which the templates' lists quote or not; the
// name and the version never do.
void checkProjectText(const std::string& projectName, const std::string& version,
                      const std::string& sourceDirectory,
                      const FirmwareGeneratorBase::FirmwareOptionMap& options,
                      const FirmwareGeneratorBase::FileSet& cSources,
                      const FirmwareGeneratorBase::FileList& includeDirectories,
                      const FirmwareGeneratorBase::FileSet& libraries,
                      Util::System::BuildText::Blanks pathBlanks);

} // namespace Hub
