// The build thread's configure step: what the previous build generated is
// removed, the designers of the embeddable groups are made, the C sources
// generated, and the KX51xx headers and Makefile written from the SDK's
// templates, or the device generator's project configured.
#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/BuildThread.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ScopedGroupDesigners.h"
#include "Bench/SensorBlockHelper.h"
#include "Hub/BlockDesignerBase.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "Util/System/DynamicLibrary.h"
#include "Util/System/ScopeExit.h"

#include "ConfigPlaceholders.h"
#include "TextFiles.h"

#include <Poco/DirectoryIterator.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

#include <QFileInfo>
#include <QMap>
#include <QVariant>

#include <vector>

namespace Bench
{

namespace
{

// The names of the files the last configure step generated, one a line.
const char* const sManifest = ".generated-files";

// Lets paths be joined with one slash whether or not the setting ends in one: "/sdk//" becomes
// "/sdk". The size test keeps the root "/" from turning into an empty string.
std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    return withoutTrailingSlash(folder) + "/" + name;
}

// Decides what cleanGeneratedSources may delete and what writeManifest may pick up from the
// folder. getExtension returns the part after the last dot, without the dot, and the comparison is
// case sensitive, so "a.C" does not count.
bool isGeneratedKind(const std::string& name)
{
    const std::string extension = Poco::Path(name).getExtension();
    return extension == "c" || extension == "inc";
}

// The ".c" and ".inc" files of folder.
std::set<std::string> sourceNames(const std::string& folder)
{
    std::set<std::string> names;
    // A folder that does not exist yet counts as one without sources.
    if (!Poco::File(folder).exists())
        return names;
    // Looks at the folder's direct entries only, which matches the manifest: it holds bare names,
    // never paths into subfolders.
    for (Poco::DirectoryIterator it(folder), end; it != end; ++it)
        if (isGeneratedKind(it.name()))
            names.insert(it.name());
    return names;
}

void removeFile(const std::string& path)
{
    Poco::File file(path);
    if (!file.exists())
        return;
    // A read-only file cannot be deleted on Windows, so the flag is cleared first.
    file.setWriteable(true);
    file.remove();
}

// Replaces each occurrence but does not search the inserted value again, so a value may contain
// its own placeholder without looping. A placeholder that a value brings in is filled only by a
// later call.
void replaceAll(std::string& text, const std::string& placeholder, const std::string& value)
{
    Poco::replaceInPlace(text, placeholder, value);
}

// A key the map lacks gives an empty list, so the loops over the result simply do not run.
QStringList listOf(const QMap<QString, QVariant>& map, const char* key)
{
    return map.value(key).toStringList();
}

// The C of the application's own embeddable blocks, shipped as sources
// beside it; empty when the application folder is unknown.
std::string shippedBlocksFolder()
{
    const std::string application = Util::System::getApplicationDirectory();
    return application.empty() ? std::string() : application + "/firmware/blocks";
}

// The shipped source of a bare "<stem>.o", or empty: any other object (an
// SDK's own) is linked as named.
std::string shippedBlockSource(const std::string& blocksFolder, const std::string& object)
{
    // The size test refuses a bare ".o", which has no stem, and the slash test refuses anything
    // with a folder. With blocks folder "/app/firmware/blocks", "filter.o" maps to
    // "/app/firmware/blocks/src/filter.c", while "lib/filter.o" gives an empty string.
    const std::string extension = ".o";
    if (blocksFolder.empty() || object.size() <= extension.size() ||
        object.compare(object.size() - extension.size(), extension.size(), extension) != 0 ||
        object.find_first_of("/\\") != std::string::npos)
        return std::string();
    Poco::File source(blocksFolder + "/src/" + object.substr(0, object.size() - extension.size()) +
                      ".c");
    // A stem without a shipped source also gives an empty string, which makes the caller link the
    // object under its own name.
    return source.exists() && source.isFile() ? source.path() : std::string();
}

} // namespace

// Runs the whole step in a fixed order: clean, generate the groups' sources, then collect and
// write. The two kinds of device part after the groups are done; both go through
// collectSourceFiles, which also generates the blocks' sources.
void BuildThread::configureFiles()
{
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    Poco::File(_pConfiguration->getBinaryDirPath()).createDirectories();
    Poco::File(buildDir).createDirectories();
    // Has to come before the snapshot below. A leftover of the last build still present then would
    // count as a file that was already there, and would drop out of the new manifest unless a
    // generator reported it again.
    cleanGeneratedSources();

    _generatedFiles.clear();
    const std::set<std::string> before = sourceNames(buildDir);
    // Written on the way out, through the early return below as well as after an exception, so
    // that the next run can remove what a failed step left behind. The lambda holds a reference to
    // before, which therefore has to be declared first.
    Util::System::ScopeExit manifest([this, &before] { writeManifest(before); });

    // Declared after the manifest guard, so it is destroyed before the manifest is written. It
    // stays alive through the collecting and writing below.
    ScopedGroupDesigners designers(*_pConfiguration, _pConfiguration->getDeviceBlockElement(),
                                   _pConfiguration->getSelectedGroupsEmbeddable());
    // Fills _groupSources, _groupIncludeDirs and _groupObjects, which the collect methods append
    // to their results. Collecting earlier would miss the groups or take those of the previous
    // run.
    generateEmbeddableSources(designers);
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    if (environment.isKx51xxDevice())
    {
        generateFwConfigHeader();
        generateSensorConfigHeader();
        generateMakefile();
        return;
    }
    // collectSourceFiles comes first because it is the call that writes the blocks' sources; the
    // other collect methods only gather paths and options.
    StringList sources, includeDirs, libraries;
    collectSourceFiles(sources);
    collectIncludeDirs(includeDirs);
    collectLibraries(libraries);
    StringMap config;
    collectFirmwareConfig(config);
    collectSensorConfig(config);
    // The generator quotes or refuses blanks by the form it writes.
    checkListedPaths(sources, includeDirs, libraries, Util::System::BuildText::Blanks::Allowed);
    environment.getFirmwareGenerator()->configureFirmware(
        _pConfiguration->getFirmwareName(), _pConfiguration->getFirmwareSuffix(), buildDir,
        Hub::FirmwareGeneratorBase::FirmwareOptionMap(config.begin(), config.end()),
        Hub::FirmwareGeneratorBase::FileSet(sources.begin(), sources.end()),
        Hub::FirmwareGeneratorBase::FileList(includeDirs.begin(), includeDirs.end()),
        Hub::FirmwareGeneratorBase::FileSet(libraries.begin(), libraries.end()));
}

void BuildThread::cleanGeneratedSources()
{
    // Only what the last build listed as its own: a user's sources in the
    // build folder stay.
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    const std::string manifest = inFolder(buildDir, sManifest);
    if (!Poco::File(manifest).exists())
        return;
    // Trimming also takes off a carriage return, and empty lines are dropped, so an empty manifest
    // removes nothing but itself.
    const Poco::StringTokenizer names(TextFiles::read(manifest), "\n",
                                      Poco::StringTokenizer::TOK_TRIM |
                                          Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    // The manifest is a plain text file, so its lines are filtered before anything is deleted:
    // "block.c" is removed, while "../main.c" and "Makefile" are passed over.
    for (const std::string& name : names)
        if (name.find('/') == std::string::npos && name != "." && name != ".." &&
            isGeneratedKind(name))
            removeFile(inFolder(buildDir, name));
    // Goes last: if a removal above throws, the manifest stays and the next run can try the same
    // names again.
    removeFile(manifest);
}

// Notes the bare name of a file lying directly in the build folder. With build folder "/out",
// "/out/a.c" is noted as "a.c", while "/out/sub/a.c" and files elsewhere are ignored. This is
// needed for generated files that existed before the step, since comparing the folder's contents
// cannot tell that they were rewritten.
void BuildThread::recordGenerated(const std::string& path)
{
    const QFileInfo file(QString::fromStdString(path));
    const QFileInfo buildDir(QString::fromStdString(_pConfiguration->getBuildDirPath()));
    if (file.absolutePath() == buildDir.absoluteFilePath())
        _generatedFiles.insert(file.fileName().toStdString());
}

// Lists the union of what was recorded and what is new in the folder. If before holds "user.c",
// "blk.c" was recorded and the folder now also has "blk.inc", the manifest names "blk.c" and
// "blk.inc" but not "user.c". The new names also cover files written by a generator that failed
// before it reported them.
void BuildThread::writeManifest(const std::set<std::string>& before)
{
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    std::string text;
    try
    {
        std::set<std::string> generated = _generatedFiles;
        for (const std::string& name : sourceNames(buildDir))
            if (!before.count(name))
                generated.insert(name);
        for (const std::string& name : generated)
            text += name + "\n";
        TextFiles::write(inFolder(buildDir, sManifest), text);
    }
    catch (const Poco::Exception& e)
    {
        // Runs while the step ends, perhaps by an exception: said, not thrown.
        emit taskLog(QString::fromStdString("Cannot list the generated files: " + e.displayText()));
    }
}

void BuildThread::generateEmbeddableSources(ScopedGroupDesigners& designers)
{
    // These members outlive a run, so without clearing them a second build would add its groups to
    // those of the first.
    _groupSources.clear();
    _groupIncludeDirs.clear();
    _groupObjects.clear();
    // One map for the whole build: each group sees the C names taken before it.
    QMap<QString, QVariant> exchange;
    const QString buildDir = QString::fromStdString(_pConfiguration->getBuildDirPath());
    const std::string blocksFolder = shippedBlocksFolder();
    // Each shipped source once, however many blocks and groups name it.
    std::set<std::string> shippedSources;
    for (EmbeddableGroupElement* group : _pConfiguration->getSelectedGroupsEmbeddable())
    {
        group->generateSourceCode(buildDir, exchange);
        const std::string includeFile =
            exchange.value("GENERATED_INC_FILE").toString().toStdString();
        // The include file is deleted at the end of this pass, so the designers have to be given
        // its contents here and not later.
        designers.setDesignerSources(*group, includeFile);
        for (const QString& source : listOf(exchange, "SOURCES"))
        {
            _groupSources.push_back(source.toStdString());
            recordGenerated(source.toStdString());
        }
        for (const QString& directory : listOf(exchange, "INCLUDE_DIRS"))
            _groupIncludeDirs.push_back(directory.toStdString());
        for (const QString& object : listOf(exchange, "OBJECTS"))
        {
            // An object with a shipped source is compiled from that source with the rest of the
            // build; one without is handed on and linked as it is.
            const std::string source = shippedBlockSource(blocksFolder, object.toStdString());
            if (source.empty())
                _groupObjects.push_back(object.toStdString());
            else if (shippedSources.insert(source).second)
            {
                // True only for the first shipped source of the build, so the shared include
                // folder is added once. For "a.o", "b.o", "a.o" the set grows to 1, then 2, and
                // the third insert fails before this test.
                if (shippedSources.size() == 1)
                    _groupIncludeDirs.push_back(blocksFolder + "/include");
                _groupSources.push_back(source);
            }
        }
        removeFile(includeFile);
    }
}

// Does more than collect: it runs the generator, which writes the blocks' sources into the build
// folder, and emits fileGenerated for each. Each path through configureFiles calls it once. The
// list gets the generated sources first, then the designers' own, then those of the groups.
void BuildThread::collectSourceFiles(StringList& sources)
{
    const BuildConfiguration::BlockDesignerList& selected =
        _pConfiguration->getSelectedDesignerBlocks();
    Hub::FirmwareGeneratorBase::FileSet written;
    _pConfiguration->getEnvironment()->getFirmwareGenerator()->generate(
        Hub::BlockDesignerList(selected.begin(), selected.end()),
        _pConfiguration->getBuildDirPath(), written);
    for (const std::string& path : written)
    {
        // Recorded before the extension is looked at, so include files reach the manifest too
        // although they are not compiled by themselves.
        recordGenerated(path);
        const std::string extension = Poco::Path(path).getExtension();
        if (extension == "c")
            sources.push_back(path);
        // The include file holds the user's sensor code.
        emit fileGenerated(QString::fromStdString(path), extension == "inc");
    }
    for (const Hub::BlockDesignerBase* designer : selected)
        SensorBlockHelper::appendSourceFiles(*designer, sources);
    sources.insert(sources.end(), _groupSources.begin(), _groupSources.end());
}

// The order matters, because a compiler searches include folders in the order given: a header in a
// designer's folder is found before one of the same name in a group's folder.
void BuildThread::collectIncludeDirs(StringList& directories) const
{
    for (const Hub::BlockDesignerBase* designer : _pConfiguration->getSelectedDesignerBlocks())
    {
        std::vector<std::string> own;
        designer->getIncludeDirectories(own);
        directories.insert(directories.end(), own.begin(), own.end());
    }
    directories.insert(directories.end(), _groupIncludeDirs.begin(), _groupIncludeDirs.end());
}

// The groups' remaining objects travel with the libraries, since both are linked without a compile
// rule.
void BuildThread::collectLibraries(StringList& libraries) const
{
    for (const Hub::BlockDesignerBase* designer : _pConfiguration->getSelectedDesignerBlocks())
        SensorBlockHelper::appendLibraries(*designer, libraries);
    libraries.insert(libraries.end(), _groupObjects.begin(), _groupObjects.end());
}

// The id finds the configured value, and defName is the key the generator receives. CFG_DEBUG goes
// in first, and emplace leaves an existing key alone, so an option with that defName would not
// replace it.
void BuildThread::collectFirmwareConfig(StringMap& config)
{
    config.emplace("CFG_DEBUG", _pConfiguration->isDebug() ? "ENABLED" : "DISABLED");
    for (const auto& [id, option] : _pConfiguration->getEnvironment()->getFirmwareOptionMap())
    {
        const std::string value = _pConfiguration->getFirmwareOption(id, option.defaultValue);
        emit taskLog(QString::fromStdString(id + " = " + value));
        config.emplace(option.defName, value);
    }
}

void BuildThread::collectSensorConfig(StringMap& config)
{
    for (const auto& [id, option] : _pConfiguration->getEnvironment()->getSensorOptionMap())
    {
        // A fake option is neither logged nor passed on, though checkOptionValues still checks its
        // value.
        if (option.isFake())
            continue;
        const std::string value = _pConfiguration->getSensorOption(id, option.defaultValue);
        emit taskLog(QString::fromStdString(id + " = " + value));
        config.emplace(option.defName, value);
    }
}

// Only logs: a placeholder left in the text does not stop the build, and the callers write the
// header either way.
void BuildThread::warnOfPlaceholdersLeft(const std::string& text, const std::string& templatePath)
{
    const std::string warning = ConfigPlaceholders::describeLeft(text, templatePath);
    if (!warning.empty())
        emit taskLog(QString::fromStdString(warning));
}

void BuildThread::generateFwConfigHeader()
{
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    // The path is joined without a separator, so getSdkPath has to end in a slash, as it does for
    // the other templates read here.
    const std::string templatePath = environment.getSdkPath() + "sources/Kx51xxFwConfig.h.in";
    std::string text = readTextFile(templatePath);
    // No deep sleep while debugging.
    replaceAll(text, "@KX51XX_CFG_DEEPSLEEP@", _pConfiguration->isDebug() ? "DISABLED" : "ENABLED");
    for (const auto& [id, option] : environment.getFirmwareOptionMap())
    {
        const std::string value = _pConfiguration->getFirmwareOption(id, option.defaultValue);
        emit taskLog(QString::fromStdString(id + " = " + value));
        replaceAll(text, "@" + option.defName + "@", value);
    }
    warnOfPlaceholdersLeft(text, templatePath);
    writeTextFile(inFolder(_pConfiguration->getBuildDirPath(), "Kx51xxFwConfig.h"), text);
}

// Works as generateFwConfigHeader does, but on the sensor options. The placeholder of a fake
// option is not filled here, so if the template has one, it is still there when the text is
// checked for leftovers.
void BuildThread::generateSensorConfigHeader()
{
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    const std::string templatePath = environment.getSdkPath() + "sources/Kx51xxSensorConfig.h.in";
    std::string text = readTextFile(templatePath);
    for (const auto& [id, option] : environment.getSensorOptionMap())
    {
        if (option.isFake())
            continue;
        const std::string value = _pConfiguration->getSensorOption(id, option.defaultValue);
        emit taskLog(QString::fromStdString(id + " = " + value));
        replaceAll(text, "@" + option.defName + "@", value);
    }
    warnOfPlaceholdersLeft(text, templatePath);
    writeTextFile(inFolder(_pConfiguration->getBuildDirPath(), "Kx51xxSensorConfig.h"), text);
}

// Builds the Makefile from two templates: one for the whole file, and one for a single compile
// rule that is copied for each source. It needs the group lists from generateEmbeddableSources.
void BuildThread::generateMakefile()
{
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    const std::string buildDir = _pConfiguration->getBuildDirPath();
    const std::string sdk = escapeSpaces(withoutTrailingSlash(environment.getSdkPath()));
    const std::string build = escapeSpaces(withoutTrailingSlash(buildDir));
    const std::string output = _pConfiguration->getFirmwareName();
    const std::string toolchain = escapeSpaces(inFolder(environment.getCompilerPath(), "bin"));
    // The hyphen belongs to the suffix: "beta" becomes "-beta", while an empty suffix stays empty
    // and adds no lone hyphen.
    const std::string suffix = _pConfiguration->getFirmwareSuffix().empty()
                                   ? ""
                                   : "-" + _pConfiguration->getFirmwareSuffix();
    // Upper case because it becomes part of the version macro names below: a device type "abc"
    // gives VLT_ABC_FW_VERSION_MAJOR.
    const std::string chip = Poco::toUpper(environment.getDeviceType());
    const std::string chipId = environment.getChipID();

    StringList listed, includeDirs, libraries;
    collectSourceFiles(listed);
    collectIncludeDirs(includeDirs);
    collectLibraries(libraries);
    // The kit's rule compiles "$<", which make hands over without the
    // escapes: a blank would split the source into words of the command.
    StringList sources;
    for (const std::string& source : listed)
        sources.push_back(sourceWord(source, buildDir));
    // Checks the words as the rule will name them, not the listed paths, so a blank in the build
    // folder's own path does not refuse the files generated there. It runs before the Makefile is
    // written.
    checkListedPaths(sources, includeDirs, libraries, Util::System::BuildText::Blanks::Refused);

    std::string rule = readTextFile(environment.getSdkPath() + "config/Makefile_target.in");
    // The level follows the existing flags because, of several -O options, GCC uses the last.
    replaceAll(rule, "$(C_FLAGS)",
               std::string("$(C_FLAGS) ") + (_pConfiguration->isDebug() ? "-O0" : "-Os"));
    std::string text = readTextFile(environment.getSdkPath() + "config/Makefile.in");

    std::string targets, objects, dependencies;
    for (const std::string& source : sources)
    {
        const std::string object =
            escapeSpaces(Poco::Path(objectFilePath(source, buildDir)).getFileName());
        std::string target = rule;
        replaceAll(target, "@SOURCEFILE@", escapeSpaces(source));
        replaceAll(target, "@OBJECTFILENAME@", object);
        // Nothing is put between the copies, so the rule template has to bring its own final line
        // break.
        targets += target;
        objects += " bin/" + object;
        // Each object gets its own prerequisite line, and make merges them for the same target.
        // The name is filled in later: output "fw" and object "a.o" end as "bin/fw.elf: bin/a.o".
        dependencies += "bin/@OUTPUTNAME@.elf: bin/" + object + "\n";
    }
    for (const std::string& library : libraries)
    {
        // One word, in the list and as a prerequisite.
        const std::string escaped = escapeSpaces(library);
        objects += " " + escaped;
        dependencies += "bin/@OUTPUTNAME@.elf: " + escaped + "\n";
    }
    // The SDK's and the build folder's headers come before the collected folders, so the generated
    // configuration headers are found ahead of others with the same name.
    std::string includes = "-I" + sdk + "/sources  -I" + build;
    for (const std::string& directory : includeDirs)
        includes += " -I" + escapeSpaces(directory);
    // The suffix has to reach the compiler as a C string. The Makefile holds a backslash before
    // each quote, the shell turns that into a plain quote, and "beta" arrives as the literal
    // "-beta", an empty suffix as "".
    const std::string defines = "-DCUSTOM_FW_VERSION_MAJOR=VLT_" + chip + "_FW_VERSION_MAJOR " +
                                "-DCUSTOM_FW_VERSION_MINOR=VLT_" + chip + "_FW_VERSION_MINOR " +
                                "-DCUSTOM_FW_VERSION_PATCH=VLT_" + chip + "_FW_VERSION_PATCH " +
                                "-DCUSTOM_FW_VERSION_SUFFIX=\\\"" + suffix + "\\\"";

    // In this order: each works on what the earlier ones left, so the
    // placeholders the rules and dependency lines bring are filled too.
    replaceAll(text, "@TARGETS_FILES@", targets);
    replaceAll(text, "@OBJ_LIST@", objects);
    replaceAll(text, "@FILES_DEPENDENCY@", dependencies);
    replaceAll(text, "@INCLUDE_DIRS@", includes);
    replaceAll(text, "@C_DEFINES@", defines);
    // Has to follow the dependency lines, which bring this placeholder with them.
    replaceAll(text, "@OUTPUTNAME@", output);
    replaceAll(text, "@TOOLCHAIN_PATH@", toolchain);
    replaceAll(text, "@SDK_PATH@", sdk);
    replaceAll(text, "@CHIPID@", chipId);
    writeTextFile(inFolder(buildDir, "Makefile"), text);
}

} // namespace Bench
