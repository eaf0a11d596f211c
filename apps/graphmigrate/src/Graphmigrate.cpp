/*
 * Reads a project with the installed plug-ins loaded, moves what hangs on missing plug-in versions
 * to their replacements and writes the result. The option callbacks run first and only record
 * flags and folders, which main then acts on. The order in main matters: plug-ins are loaded
 * before the project is read, and missing ones are looked for after that. One error list travels
 * from loading through the update, and unless --permissive is given an error ends the run before
 * save, leaving the output file untouched.
 */
#include "Bench/Graphmigrate.h"

#include "Bench/ConsoleTool.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/PluginReplacement.h"
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectReader.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectWriter.h"
#include "Bench/Settings.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <Poco/Util/OptionCallback.h>
#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>

using Poco::Util::Option;
using Poco::Util::OptionCallback;

namespace Bench
{

namespace
{

void printErrors(const QStringList& errors)
{
    for (const QString& error : errors)
        std::cerr << "ERROR: " << error.toStdString() << std::endl;
}

// A folder does not count as a file, so naming one as the input gives the "Cannot find input flow"
// error.
bool fileExists(const QString& path)
{
    const QFileInfo file(path);
    return file.exists() && !file.isDir();
}

} // namespace

Graphmigrate::Graphmigrate()
{
    // Options are written as --name or -n on every platform, also where Poco would otherwise
    // expect a slash.
    setUnixOptions(true);
}

void Graphmigrate::defineOptions(Poco::Util::OptionSet& options)
{
    // Keeps whatever the base class defines; the options below are added to the same set.
    Application::defineOptions(options);
    options.addOption(Option("help", "h", "display help information on command line arguments")
                          .required(false)
                          .repeatable(false)
                          .callback(OptionCallback<Graphmigrate>(this, &Graphmigrate::handleHelp)));
    options.addOption(
        Option("permissive", "", "continue even if errors occur")
            .required(false)
            .repeatable(false)
            .callback(OptionCallback<Graphmigrate>(this, &Graphmigrate::handlePermissive)));
    options.addOption(
        Option("plugindir", "p",
               "specifies plugin directories the tools must use. Paths must be concatenated in a "
               "single string separated with ';'")
            .required(false)
            .repeatable(false)
            .argument("paths", true)
            .callback(OptionCallback<Graphmigrate>(this, &Graphmigrate::handlePluginDir)));
}

// Runs while the options are still being read. Stopping there leaves the later arguments unread,
// but Poco calls main all the same, so the flag is what keeps "demo.flow --help" from updating
// demo.flow.
void Graphmigrate::handleHelp(const std::string&, const std::string&)
{
    _helpRequested = true;
    displayHelp();
    stopOptionsProcessing();
}

void Graphmigrate::handlePermissive(const std::string&, const std::string&)
{
    _permissive = true;
}

// The two lists are filled together and stay the same length, which pluginDirectories relies on
// when it uses one index for both. An empty value leaves both empty, so only the application
// folder is searched.
void Graphmigrate::handlePluginDir(const std::string&, const std::string& value)
{
    if (value.empty())
        return;
    _pluginDirs = ConsoleTool::splitPluginDirs(value);
    _pluginPaths = ConsoleTool::absolutePaths(_pluginDirs);
}

void Graphmigrate::displayHelp() const
{
    ConsoleTool::printHelp(options(), "graphmigrate",
                           "[--permissive] [--plugindir <paths>] <inputflow> [<outputflow>]",
                           "This tool updates the plugin version in the input flow file and saves "
                           "the updated flow to the output flow file.",
                           "<inputflow>   \tpath to the .flow file to update\n"
                           "<outputflow>  \tpath to the .flow output file (optional: without it, "
                           "the input flow is overwritten)\n");
}

// The check uses the absolute path while the message shows the folder as the user typed it. The
// first folder that does not exist throws.
QStringList Graphmigrate::pluginDirectories() const
{
    QStringList directories{QCoreApplication::applicationDirPath()};
    for (int i = 0; i < _pluginDirs.size(); ++i)
    {
        if (!QFileInfo(_pluginPaths[i]).isDir())
            throw Poco::NotFoundException("Cannot find plugin directory: " +
                                          _pluginDirs[i].toStdString());
        directories.append(_pluginPaths[i]);
    }
    return directories;
}

int Graphmigrate::main(const std::vector<std::string>& args)
{
    if (_helpRequested)
        return 0;
    // Options are already taken out of args, so only the one or two flow paths count here. With
    // none or with three, the help is printed and the exit code is 1, not 0 as for --help.
    if (args.size() != 1 && args.size() != 2)
    {
        displayHelp();
        return 1;
    }
    const QString input = ConsoleTool::absolutePath(QString::fromStdString(args[0]));
    if (!fileExists(input))
        throw Poco::NotFoundException("Cannot find input flow: " + input.toStdString());
    // Written in place: through a link, the file it names.
    const QString output = args.size() == 2
                               ? ConsoleTool::absolutePath(QString::fromStdString(args[1]))
                               : ProjectTrust::canonicalPath(input);
    if (_permissive)
        std::cout << "Permissive mode" << std::endl;
    // Called before the project is set up, so a wrong folder ends the run before any plug-in is
    // loaded.
    const QStringList directories = pluginDirectories();

    Settings settings;
    Project project;
    ConsoleTool::synchronizePlugins(project, directories, logger());
    // A copy: the list is the project's own.
    const Project::FilterPlugins blockPlugins = project.getFilterPlugins();
    // Only loaded versions can serve as replacements, so every block plug-in found is loaded, not
    // just those the project uses.
    for (FilterPluginElement* plugin : blockPlugins)
        plugin->load();
    project.getPanelPlugin("Lua", Weft::Core::ComponentVersion())->load();

    std::cout << "Loading \"" << input.toStdString() << "\"" << std::endl;
    ProjectLoader loader(&project);
    // Has to be set before load: blocks whose factory is missing are the very ones this run is to
    // move, and must not count as loading errors.
    loader.getReader().ignoreMissingFactories(true);
    loader.load(input);
    QStringList errors = loader.getErrors();
    if (!errors.isEmpty())
    {
        printErrors(errors);
        if (!_permissive)
            return 1;
    }

    std::cout << "Finding missing plugins..." << std::endl;
    QList<PluginElement*> missing;
    ElementHelpers::identifyMissingPlugins(missing);
    if (missing.isEmpty())
    {
        std::cout << "No missing plugins found, nothing to do." << std::endl;
        // With nothing to replace, the project is still written when the output is another file,
        // which then gets a copy. Comparing canonical paths also recognises the input under a
        // second name, such as a link to it, and leaves it unwritten.
        if (ProjectTrust::canonicalPath(output) == ProjectTrust::canonicalPath(input))
            return 0;
    }
    else
    {
        // Zero or more is an exit code and skips the save; -1 means the project is ready to be
        // written.
        const int result = updatePlugins(missing, errors);
        if (result >= 0)
            return result;
    }
    save(project, output);
    return 0;
}

int Graphmigrate::updatePlugins(const QList<PluginElement*>& missing, QStringList& errors)
{
    for (const PluginElement* plugin : missing)
        std::cout << "\t* " << plugin->getDisplayName().toStdString() << std::endl;
    std::cout << std::endl;

    QList<PluginElement*> unresolved;
    ElementHelpers::PluginReplacements replacements;
    // Sorts the missing plug-ins into those with a replacement and those without, and may add to
    // errors.
    ElementHelpers::findReplacementPlugins(errors, missing, unresolved, replacements);
    std::cout << "Finding plugins replacement:" << std::endl;
    if (!unresolved.isEmpty())
    {
        for (const PluginElement* plugin : unresolved)
            std::cerr << "ERROR: Could not find any replacement for plugin "
                      << plugin->getDisplayName().toStdString() << "." << std::endl;
        // Stops before any block is moved. With --permissive the plug-ins that do have a
        // replacement are still handled, and the others stay as they are.
        if (!_permissive)
            return 1;
    }
    // In the order of the missing list, which is the project's.
    for (PluginElement* plugin : missing)
    {
        const auto found = replacements.constFind(plugin);
        if (found != replacements.constEnd())
            std::cout << "\t* " << plugin->getDisplayName().toStdString() << " > "
                      << found.value()->getVersionName().toStdString() << std::endl;
    }
    std::cout << std::endl;

    std::cout << "Updating flow..." << std::endl;
    ElementHelpers::replaceCompatiblePlugins(errors, replacements);
    // Without --permissive the list was empty on entry, as main had returned on any loading error,
    // so whatever it holds now came from finding or applying replacements.
    if (!errors.isEmpty())
    {
        // With --permissive the loading errors are still in the list.
        printErrors(errors);
        if (!_permissive)
            return 1;
    }
    return -1;
}

void Graphmigrate::save(Project& project, const QString& output)
{
    std::cout << "Saving flow to \"" << output.toStdString() << "\"" << std::endl;
    const QFileInfo file(output);
    // Only the last suffix is dropped: "/tmp/a.b.flow" gives the name "a.b" and the path "/tmp".
    // Both are set before writing, so the project carries the output's name and folder rather than
    // the input's.
    project.setFileName(file.completeBaseName());
    project.setPath(file.absolutePath());
    // To the path asked for: the project's own file path would carry the
    // project extension whatever the output was named.
    ProjectWriter writer(project);
    writer.write(output);
}

} // namespace Bench
