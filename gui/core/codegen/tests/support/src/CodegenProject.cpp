/*
 * Gives codegen tests a project with one plug-in loaded and a flow named "Main", plus short calls
 * to add, wire and export blocks. The constructor prepares the help folder and loads the plug-in
 * before it creates the flow, so add() can fall back on that plug-in. Tests then add and link
 * blocks, and call start() once the flow is to run. The destructor stops the flow managers again.
 */
#include "Bench/Testing/CodegenProject.h"

#include "Bench/Common.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"
#include "Bench/PinElement.h"
#include "Bench/Testing/TestPlugins.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Exception.h>
#include <QDir>
#include <QFile>

namespace Bench
{
namespace Testing
{

namespace
{

const char* const PluginName = "CodegenTest";
const char* const PluginVersion = "1.0.0";

void writeFile(const QString& path, const QString& text)
{
    // Opening for writing alone truncates, so an existing file is replaced. QFile does not create
    // folders: the parent must exist already.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        throw Poco::FileException("Cannot write " + path.toStdString());
}

} // namespace

CodegenProject::CodegenProject(const char* applicationName, const QString& help,
                               const QString& primitives)
    : _project(applicationName)
{
    // Must come before loadPlugin(), which writes the help texts into this folder.
    QDir(_application.path()).mkpath("help");
    HelpEngine::setApplicationDirectory(_application.path());
    _plugin = loadPlugin(PluginName, PluginVersion,
                         testPluginPath(Common::LibraryFilterPluginPrefix + PluginName + "-" +
                                        PluginVersion + Common::LibraryPluginPostfix),
                         help, primitives);
    _flow = _project->createFilterManager("Main");
}

FilterPluginElement* CodegenProject::loadPlugin(const QString& name, const QString& version,
                                                const QString& path, const QString& help,
                                                const QString& primitives)
{
    // Name "A" and version "1.0.0" give the library prefix followed by "A-1.0.0", with ".xml" for
    // the help and ".emb.xml" for the primitives. Both are on disk before the shorter overload
    // calls load().
    const QString base =
        _application.path() + "/help/" + Common::LibraryFilterPluginPrefix + name + "-" + version;
    writeFile(base + ".xml", help);
    writeFile(base + ".emb.xml", primitives);
    return loadPlugin(name, version, path);
}

FilterPluginElement* CodegenProject::loadPlugin(const QString& name, const QString& version,
                                                const QString& path)
{
    FilterPluginElement* plugin =
        _project->createFilterPlugin(name, Weft::Core::ComponentVersion(version.toStdString()));
    plugin->setPath(path);
    plugin->load();
    return plugin;
}

CodegenProject::~CodegenProject()
{
    // The managers are stopped here in the body, while the project member still exists.
    _project->getFlowManager().stopFilterManagers();
    HelpEngine::setApplicationDirectory(QString());
}

// A null plugin means the one loaded by the constructor. The new block is enabled before it is
// returned.
FilterElement* CodegenProject::add(FilterGroupElementBase* container, const QString& name,
                                   const QString& type, FilterPluginElement* plugin)
{
    FilterElement* block = container->createFilter(
        name, (plugin ? plugin : _plugin)->getFactory(FilterFactoryElement::filterRefToName(type)));
    block->enable();
    return block;
}

void CodegenProject::link(OutputPinElement* out, InputPinElement* in)
{
    in->attachTo(out, false);
}

// Returns the pin on the group's border, not the inner one, so the result can be linked to a block
// outside the group.
InputPinElement* CodegenProject::exportInput(EmbeddableGroupElement* group, const QString& name,
                                             InputPinElement* inner)
{
    ExportInputPinElement* pin = group->createInputPin(name);
    pin->setExportedPin(inner);
    return pin;
}

OutputPinElement* CodegenProject::exportOutput(EmbeddableGroupElement* group,
                                               OutputPinElement* inner)
{
    // The border pin has a fixed name, so a second export from the same group asks for "Out"
    // again.
    ExportOutputPinElement* pin = group->createOutputPin("Out");
    pin->setExportedPin(inner);
    return pin;
}

void CodegenProject::start()
{
    _flow->getInternalManager()->setMinPeriod(0);
    _flow->getInternalManager()->start();
}

} // namespace Testing
} // namespace Bench
