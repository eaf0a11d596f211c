// What the build thread checks before it writes anything: option values the
// SDK allows, and every path and name that reaches a Makefile or a recipe
// free of characters make or the shell would read as syntax.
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

using Util::System::BuildText::check;

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The folder property as the build reads it, and the files it takes from it.
void checkFolder(const Weft::Core::FileNameProperty& property, const char* name,
                 const std::string& block, bool withFiles)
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
        if (extension == "c" || extension == "a" || extension == "lib")
            check(file, "File " + quoted(file) + " in folder '" + name + "' of " + quoted(block));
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
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    check(buildDir, "Build folder " + quoted(buildDir));
    const std::string name = _pConfiguration->getFirmwareName();
    check(name, "Firmware name " + quoted(name));
    const std::string suffix = _pConfiguration->getFirmwareSuffix();
    check(suffix, "Firmware suffix " + quoted(suffix));
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    if (environment.isKx51xxDevice())
    {
        check(environment.getSdkPath(), "SDK folder " + quoted(environment.getSdkPath()));
        check(environment.getCompilerPath(),
              "Toolchain folder " + quoted(environment.getCompilerPath()));
        check(environment.getDeviceType(), "Device type " + quoted(environment.getDeviceType()));
        check(environment.getChipID(), "Chip id " + quoted(environment.getChipID()));
    }
    for (const Hub::BlockDesignerBase* designer : _pConfiguration->getSelectedDesignerBlocks())
    {
        const std::string block = designer->getName();
        check(block, "Name of block " + quoted(block));
        checkFolder(designer->getSourceDirProperty(), "SourceDir", block, true);
        checkFolder(designer->getIncludeDirProperty(), "IncludeDir", block, false);
    }
    for (const EmbeddableGroupElement* group : _pConfiguration->getSelectedGroupsEmbeddable())
    {
        const std::string groupName = group->getElementName().toUtf8().toStdString();
        check(groupName, "Name of custom sensor flow " + quoted(groupName));
    }
}

void BuildThread::checkListedPaths(const StringList& sources, const StringList& includeDirs,
                                   const StringList& libraries)
{
    Util::System::BuildText::checkEach(sources, "Source file");
    Util::System::BuildText::checkEach(includeDirs, "Include folder");
    Util::System::BuildText::checkEach(libraries, "Library");
}

} // namespace Bench
