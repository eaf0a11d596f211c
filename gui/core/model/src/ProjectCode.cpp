/*
 * Takes stock of the code that a project, a block container or a list of elements brings with it.
 * Two walks cover the element tree: of() counts by kind for describe() to put into words, and
 * filesOf() collects the paths of the files behind the file properties. Both put a file property
 * through the same tests in the same order (library, flow file, source folder), and the first that
 * fits decides. Only filesOf() also looks into the engine, for blocks that have no element of
 * their own.
 */
#include "Bench/ProjectCode.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/SlideElement.h"

#include "Util/System/CodeTrust.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/ScriptProperty.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <string>

namespace Bench
{

namespace
{

bool isC(const Weft::Core::ScriptProperty& script)
{
    return script.getLanguage() == "C";
}

// Languages that run with the user's rights: Lua here, C in the C-code
// blocks' runner. A C text that only feeds the code generator is counted too:
// asking once more costs less than running a received program unasked.
bool runsHere(const Weft::Core::ScriptProperty& script)
{
    // A script with no language set counts as one that runs, so leaving the language out does not
    // keep it out of the count.
    const std::string language = script.getLanguage();
    return language.empty() || language == "lua" || isC(script);
}

// The filter has to be exactly this one pattern, while isFlowFile accepts its pattern anywhere
// within a longer filter.
bool isLibrary(const Weft::Core::FileNameProperty& file)
{
    return file.getFilter() == "*.so";
}

// A property that only names an output is left out: a flow file matters here when it is read.
bool isFlowFile(const Weft::Core::FileNameProperty& file)
{
    return file.isInput() && file.getFilter().find("*.core") != std::string::npos;
}

// The folders a designer block compiles C from, and what it takes there.
QStringList sourcePatternsOf(const Weft::Core::FileNameProperty& file)
{
    // The property's name alone tells the two folders apart. An empty list means that this is no
    // source folder, and the callers test for that.
    if (!file.isDirectory())
        return {};
    if (file.getName() == "SourceDir")
        return {"*.c", "*.h"};
    if (file.getName() == "IncludeDir")
        return {"*.h"};
    return {};
}

// Relative paths start from the process's current directory, not from the project's folder. With
// /home/p/x as current directory, "..\flows\a.core" becomes /home/p/flows/a.core; the backslashes
// must go first, or cleanPath would not see the ".." as a step up on a system that separates with
// slashes.
QString fromWorkingFolder(const std::string& stored)
{
    QString path = QString::fromStdString(stored);
    path.replace('\\', '/');
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

// Compares text, so a path must be in its cleaned form to be recognised as already listed. The
// order of the first finds is kept.
void addOnce(QStringList& files, const QString& path)
{
    if (!path.isEmpty() && !files.contains(path))
        files.append(path);
}

// An unset property adds nothing. The folder serves libraries only; flow files and source folders
// go through fromWorkingFolder.
void addFileOf(const Weft::Core::FileNameProperty& file, const std::string& folder,
               QStringList& files)
{
    const std::string stored = file.get();
    if (stored.empty())
        return;
    if (isLibrary(file))
    {
        // Where the block loads it from; no folder, no load.
        if (folder.empty() && QDir::isRelativePath(QString::fromStdString(stored)))
            return;
        addOnce(files, QDir::cleanPath(QString::fromStdString(
                           Util::System::CodeTrust::libraryPath(stored, folder))));
    }
    else if (isFlowFile(file))
        addOnce(files, fromWorkingFolder(stored));
    else if (const QStringList patterns = sourcePatternsOf(file); !patterns.isEmpty())
    {
        // Lists the folder itself without its subfolders. Hidden files must be asked for, as QDir
        // leaves them out otherwise, and sorting by name keeps the result the same from call to
        // call. A folder that does not exist adds nothing.
        const QDir sources(fromWorkingFolder(stored));
        for (const QFileInfo& source :
             sources.entryInfoList(patterns, QDir::Files | QDir::Hidden, QDir::Name))
            addOnce(files, source.absoluteFilePath());
    }
}

void addFilesOf(const ElementBase& element, const std::string& folder, QStringList& files)
{
    for (const PropertyElement* child : element.getProperties())
        if (const auto* file =
                dynamic_cast<const Weft::Core::FileNameProperty*>(child->getInternal()))
            addFileOf(*file, folder, files);
}

// The blocks a composite block merged in from its flow file live in the
// engine only; what they name is code too.
void addFilesOfMergedBlocks(const std::string& folder, QStringList& files)
{
    // Goes through every flow the engine lists, whichever project or elements the caller started
    // from.
    const Weft::Core::FlowManager& engine = Weft::Core::FlowManager::instance();
    std::vector<std::string> flows;
    engine.enumerateFilterManagers(flows);
    for (const std::string& flowName : flows)
    {
        const Weft::Core::FilterManager& flow = engine.getFilterManager(flowName);
        std::vector<std::string> blocks;
        flow.enumerateFilters(blocks);
        for (const std::string& blockName : blocks)
        {
            const Weft::Core::Filter& block = flow.getFilter(blockName);
            // Not being serializable is what marks a merged block here; the other blocks are left
            // to the walk over the elements.
            if (block.getIsSerializable())
                continue;
            std::vector<std::string> names;
            block.properties().enumerate(names);
            for (const std::string& name : names)
                if (const auto* file = dynamic_cast<const Weft::Core::FileNameProperty*>(
                        &block.properties().get(name)))
                    addFileOf(*file, folder, files);
        }
    }
}

// Blocks of a container come before those of its groups, and the recursion follows groups to
// whatever depth they nest.
void addFilesOfBlocks(const FilterGroupElementBase& container, const std::string& folder,
                      QStringList& files)
{
    for (const FilterElement* block : container.getFilters())
        addFilesOf(*block, folder, files);
    for (const FilterGroupElement* group : container.getGroups())
        addFilesOfBlocks(*group, folder, files);
}

// Gives "1 script" but "0 scripts" and "2 scripts".
QString counted(int count, const char* one, const char* many)
{
    return QString("%1 %2").arg(count).arg(count == 1 ? one : many);
}

} // namespace

ProjectCode ProjectCode::of(const Project& project)
{
    ProjectCode code;
    code.add(project);
    // Only plug-ins still being held back are counted; filesOf() lists the loaded ones as well.
    for (const PluginElement* plugin : project.getPlugins())
        if (project.isPluginHeld(plugin->getPath()))
            ++code._libraries;
    for (const FilterManagerElement* flow : project.getFilterManagers())
        code.addBlocks(*flow);
    for (const SlideElement* slide : project.getSlides())
    {
        code.add(*slide);
        for (const PanelElement* panel : slide->getPanels())
            code.add(*panel);
    }
    return code;
}

// Counts the blocks in the container and its nested groups; the container's own properties are not
// read.
ProjectCode ProjectCode::of(const FilterGroupElementBase& container)
{
    ProjectCode code;
    code.addBlocks(container);
    return code;
}

QStringList ProjectCode::filesOf(const Project& project, const QString& folder)
{
    const std::string base = folder.toUtf8().toStdString();
    QStringList files;
    // Plug-in libraries of the project's own folder, loaded or waiting.
    const QString own = QFileInfo(folder).canonicalFilePath();
    // Canonical paths let a folder reached through a symbolic link still compare equal. They are
    // empty for a folder that does not exist, and then no plug-in is listed. The library must lie
    // directly in the folder: for /p, /p/a.so matches and /p/lib/a.so does not.
    for (const PluginElement* plugin : project.getPlugins())
        if (!own.isEmpty() && plugin->isFound() &&
            (plugin->isLoaded() || project.isPluginHeld(plugin->getPath())) &&
            QFileInfo(plugin->getPath()).canonicalPath() == own)
            addOnce(files, QFileInfo(plugin->getPath()).absoluteFilePath());
    addFilesOf(project, base, files);
    for (const FilterManagerElement* flow : project.getFilterManagers())
        addFilesOfBlocks(*flow, base, files);
    addFilesOfMergedBlocks(base, files);
    for (const SlideElement* slide : project.getSlides())
    {
        addFilesOf(*slide, base, files);
        for (const PanelElement* panel : slide->getPanels())
            addFilesOf(*panel, base, files);
    }
    return files;
}

// The list may name a container together with one of its blocks, or two elements using the same
// file; addOnce drops the repeats.
QStringList ProjectCode::filesOf(const QList<ElementBase*>& elements, const QString& folder)
{
    const std::string base = folder.toUtf8().toStdString();
    QStringList files;
    for (const ElementBase* element : elements)
    {
        addFilesOf(*element, base, files);
        // The element's own properties are read above; these two casts add what lies below it,
        // since a container or a slide stands for its contents too.
        if (const auto* container = dynamic_cast<const FilterGroupElementBase*>(element))
            addFilesOfBlocks(*container, base, files);
        if (const auto* slide = dynamic_cast<const SlideElement*>(element))
            for (const PanelElement* panel : slide->getPanels())
                addFilesOf(*panel, base, files);
    }
    addFilesOfMergedBlocks(base, files);
    return files;
}

// Takes the same route as addFilesOfBlocks; a change to one walk has to be made in the other, or
// the counts and the file list will cover different elements.
void ProjectCode::addBlocks(const FilterGroupElementBase& container)
{
    for (const FilterElement* block : container.getFilters())
        add(*block);
    for (const FilterGroupElement* group : container.getGroups())
        addBlocks(*group);
}

// Counts uses, not distinct files: two blocks naming one library add 2 to _libraries, while
// filesOf() lists that file once.
void ProjectCode::add(const ElementBase& element)
{
    // A block with a C text and source folders is one C-code block to the user.
    bool holdsC = false;
    for (const PropertyElement* child : element.getProperties())
    {
        const Weft::Core::AbstractProperty* property = child->getInternal();
        if (const auto* script = dynamic_cast<const Weft::Core::ScriptProperty*>(property))
        {
            // The exported script every new project gets defines empty callbacks.
            const std::string& text = script->get();
            // Skips texts that would not run, empty ones and the untouched template, so a new
            // project does not appear to carry a script.
            if (!runsHere(*script) || text.empty() || text == Project::ExportedScriptTemplate)
                continue;
            if (isC(*script))
                holdsC = true;
            else
                ++_scripts;
        }
        else if (const auto* file = dynamic_cast<const Weft::Core::FileNameProperty*>(property))
        {
            // A library file a block loads into this process.
            if (isLibrary(*file) && !file->get().empty())
                ++_libraries;
            // A flow file a composite block merges into the running flows.
            else if (isFlowFile(*file) && !file->get().empty())
                ++_flowFiles;
            // C sources a designer compiles and runs.
            else if (!sourcePatternsOf(*file).isEmpty() && !file->get().empty())
                holdsC = true;
        }
    }
    // Added once per element, after all its properties: a C text plus a source folder and an
    // include folder still make 1.
    if (holdsC)
        ++_cCodeBlocks;
}

// With 2 scripts, 1 C-code block and 3 libraries the result is "2 scripts, 1 C-code block and 3
// native libraries". Kinds with a count of zero are left out.
QString ProjectCode::describe() const
{
    QStringList parts;
    // An empty result still gets its "0 scripts", because takeLast below must not be called on an
    // empty list.
    if (_scripts > 0 || isEmpty())
        parts << counted(_scripts, "script", "scripts");
    if (_cCodeBlocks > 0)
        parts << counted(_cCodeBlocks, "C-code block", "C-code blocks");
    if (_libraries > 0)
        parts << counted(_libraries, "native library", "native libraries");
    if (_flowFiles > 0)
        parts << counted(_flowFiles, "flow file", "flow files");
    const QString last = parts.takeLast();
    return parts.isEmpty() ? last : parts.join(", ") + " and " + last;
}

} // namespace Bench
