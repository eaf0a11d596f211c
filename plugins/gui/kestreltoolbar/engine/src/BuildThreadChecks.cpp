// What the build thread checks before it writes anything: option values the
// SDK allows, and every path and name that reaches a Makefile or a recipe
// free of characters make or the shell would read as syntax, one argument
// that no tool reads as an option.
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/BuildThread.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Hub/BlockDesignerBase.h"
#include "Util/System/BuildText.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <vector>

namespace Bench
{

namespace
{

using Util::System::BuildText::Blanks;
using Util::System::BuildText::check;
using Util::System::BuildText::checkArgument;
using Util::System::BuildText::checkWord;

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// A blank the kit's rule would hand to the compiler, and what to do.
const char* const sMoveSources = "move the sources to a folder without blanks";

// The folder property as the build reads it, and the files it takes from it.
// sourceBlanks: whether a C source taken from it may hold a blank where the
// rule gets it (from buildDir, where make runs).
void checkFolder(const Weft::Core::FileNameProperty& property, const char* name,
                 const std::string& block, bool withFiles, Blanks sourceBlanks,
                 const std::string& buildDir)
{
    const std::string folder = property.get();
    if (folder.empty())
        return;
    const std::string what = std::string("Folder '") + name + "' of " + quoted(block);
    check(folder, what);
    const std::string absolute = Poco::Path::forDirectory(folder).absolute().toString();
    check(absolute, what);
    const Poco::File directory(absolute);
    if (!withFiles || !directory.exists() || !directory.isDirectory())
        return;
    std::vector<std::string> names;
    directory.list(names);
    for (const std::string& file : names)
    {
        const std::string extension = Poco::Path(file).getExtension();
        const std::string fileWhat =
            "File " + quoted(file) + " in folder '" + name + "' of " + quoted(block);
        if (extension == "c" && sourceBlanks == Blanks::Refused)
        {
            check(file, fileWhat);
            const std::string word = BuildThread::sourceWord(absolute + file, buildDir);
            checkWord(word.substr(0, word.size() - file.size()), what + " (" + quoted(folder) + ")",
                      sMoveSources);
            checkWord(file, fileWhat, "rename the file without blanks");
        }
        else if (extension == "c" || extension == "a" || extension == "lib")
            check(file, fileWhat);
    }
}

} // namespace

void BuildThread::checkOptionValues() const
{
    // Values reach the headers and the Makefile, and scripts can set any
    // text: only the values an option allows are built.
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    const auto refuse = [](const std::string& value, const std::string& id) {
        throw Poco::InvalidArgumentException("Invalid value '" + value + "' for option '" + id +
                                             "'");
    };
    for (const auto& [id, option] : environment.getFirmwareOptionMap())
    {
        const std::string value = _pConfiguration->getFirmwareOption(id, option.defaultValue);
        if (!option.checkValue(value))
            refuse(value, id);
    }
    for (const auto& [id, option] : environment.getSensorOptionMap())
    {
        const std::string value = _pConfiguration->getSensorOption(id, option.defaultValue);
        if (!option.checkValue(value))
            refuse(value, id);
    }
}

void BuildThread::checkProjectText() const
{
    // Before the first file is written: the names of generated files come
    // from the blocks' and groups' names.
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    // The kit's rule of a KX51xx build compiles "$<", which make hands over
    // without the escapes: no C source it compiles may hold a blank where
    // the rule names it. What the build generates lies in the build folder
    // and is named from there, under blank-free names.
    const Blanks sourceBlanks = environment.isKx51xxDevice() ? Blanks::Refused : Blanks::Allowed;
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    checkArgument(buildDir, "Build folder " + quoted(buildDir), Blanks::Allowed);
    // The configuration dialog's rules, met by every caller of a build: the
    // tool bar, the Lua module and the console build runner. An empty
    // suffix builds an empty version suffix.
    BuildConfiguration::checkFirmwareName(_pConfiguration->getFirmwareName());
    const std::string suffix = _pConfiguration->getFirmwareSuffix();
    if (!suffix.empty())
        BuildConfiguration::checkFirmwareSuffix(suffix);
    if (environment.isKx51xxDevice())
    {
        checkArgument(environment.getSdkPath(), "SDK folder " + quoted(environment.getSdkPath()),
                      Blanks::Allowed);
        checkArgument(environment.getCompilerPath(),
                      "Toolchain folder " + quoted(environment.getCompilerPath()), Blanks::Allowed);
        checkArgument(environment.getDeviceType(),
                      "Device type " + quoted(environment.getDeviceType()), Blanks::Refused);
        checkArgument(environment.getChipID(), "Chip id " + quoted(environment.getChipID()),
                      Blanks::Refused);
    }
    // The generated sources are named after the blocks and groups as C
    // names are, so that a blank of a name reaches no command.
    for (const Hub::BlockDesignerBase* designer : _pConfiguration->getSelectedDesignerBlocks())
    {
        const std::string block = designer->getName();
        check(block, "Name of block " + quoted(block));
        checkFolder(designer->getSourceDirProperty(), "SourceDir", block, true, sourceBlanks,
                    buildDir);
        checkFolder(designer->getIncludeDirProperty(), "IncludeDir", block, false, sourceBlanks,
                    buildDir);
    }
    for (const EmbeddableGroupElement* group : _pConfiguration->getSelectedGroupsEmbeddable())
    {
        const std::string groupName = group->getElementName().toUtf8().toStdString();
        check(groupName, "Name of custom sensor flow " + quoted(groupName));
    }
}

void BuildThread::checkListedPaths(const StringList& sources, const StringList& includeDirs,
                                   const StringList& libraries, Blanks sourceBlanks)
{
    using Util::System::BuildText::checkEachArgument;
    checkEachArgument(sources, "Source file", sourceBlanks, sMoveSources);
    checkEachArgument(includeDirs, "Include folder", Blanks::Allowed);
    checkEachArgument(libraries, "Library", Blanks::Allowed);
}

} // namespace Bench
