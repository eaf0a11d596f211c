/*
 * Builds a project around the PinTest plug-in: it writes help files, points the help engine at
 * them, loads version 1.0.0 and creates the flows "Main" and "Other". Tests then get blocks in two
 * ways: block() returns one the caller owns, and add() has a container create it. Both take their
 * factory from the plug-in loaded by the constructor. The destructor stops the flows before the
 * members go.
 */
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/TestPlugins.h"

#include "Bench/Common.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/HelpEngine.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <QDir>
#include <QFile>

namespace Bench
{
namespace Testing
{

namespace
{

// The entries are matched to filters by name. Some values are padded or in capitals, such as "
// true " and "TRUE" beside "true"; they give the help reader differently spelled input, so tidying
// them would take that input away from the tests.
const char* const PinTestHelp =
    "<help>"
    "<filter name='FilterDevice'><device> true </device><sensor>true</sensor></filter>"
    "<filter name='FilterIntPins'><running-mode>embedded-only</running-mode>"
    "<embeddable>true</embeddable>"
    "<inputpins><pin dynamicname='in'><datatype>int</datatype><datasize>4</datasize>"
    "<dataunit>mV</dataunit></pin></inputpins>"
    "<outputpins><pin dynamicname='out'><datatype>int</datatype></pin></outputpins></filter>"
    "<filter name='FilterPinList'><mainproperty>Gain</mainproperty><properties>"
    "<property dynamicname='Gain'><asynchronous>TRUE</asynchronous></property>"
    "<property dynamicname='Inputs'><asynchronous> true</asynchronous></property>"
    "</properties></filter>"
    "<filter name='FilterVariadic'>"
    "<inputpins><pin dynamicname='in'><variadic-property>InputCount</variadic-property></pin>"
    "<pin dynamicname='aux'><variadic-property>AuxCount</variadic-property></pin></inputpins>"
    "<outputpins><pin dynamicname='out'><variadic-property>OutputCount</variadic-property></pin>"
    "<pin dynamicname='tap'><variadic-property>TapCount</variadic-property></pin></outputpins>"
    "</filter>"
    "<filter name='FilterIcon'><icon>FontAwesome 0xf1b2</icon></filter>"
    "<filter name='FilterMissingGlyph'><icon>FontAwesome 0xf8fe</icon></filter>"
    "<filter name='FilterHostAndEmbedded'><running-mode>host-and-embedded</running-mode></filter>"
    "<filter name='FilterLatched'><properties>"
    "<property dynamicname='Open'><asynchronous>true</asynchronous></property>"
    "</properties></filter>"
    "</help>";

} // namespace

// Uses the help text above; the other constructor lets a test bring its own.
PinTestProject::PinTestProject(const char* applicationName)
    : PinTestProject(applicationName, PinTestHelp)
{
}

PinTestProject::PinTestProject(const char* applicationName, const char* helpText)
    : _project(applicationName)
{
    QDir(_application.path()).mkpath("help");
    // Both versions get the same text, each under its own file name, so a test that later calls
    // loadPlugin("1.1.0") has a help file for it too.
    for (const char* version : {"1.0.0", "1.1.0"})
    {
        QFile help(_application.path() + "/help/" + Common::LibraryFilterPluginPrefix + "PinTest-" +
                   version + ".xml");
        help.open(QIODevice::WriteOnly);
        help.write(helpText);
    }
    // The files are written and the folder is set before the plug-in is loaded, so help asked for
    // during the load can already be found.
    HelpEngine::setApplicationDirectory(_application.path());
    _plugin = loadPlugin("1.0.0");
    _flow = _project->createFilterManager("Main");
    _otherFlow = _project->createFilterManager("Other");
}

PinTestProject::~PinTestProject()
{
    // Not through the flow elements: a test may have removed them.
    _project->getFlowManager().stopFilterManagers();
    // The folder is set through a static call and would outlast this object, so it is reset here.
    HelpEngine::setApplicationDirectory(QString());
}

std::unique_ptr<FilterElement> PinTestProject::block(const QString& name, const QString& type)
{
    // Constructed directly and not through the flow's createFilter(), so the caller decides how
    // long it lives. The announcer gets the raw pointer, which stays valid when the return hands
    // the unique_ptr over before the announcer is destroyed.
    auto block = std::make_unique<FilterElement>(name, factory(type), _flow->getInternalManager());
    ElementBase::ScopedCreateChild announce(block.get(), _flow);
    return block;
}

FilterFactoryElement* PinTestProject::factory(const QString& type) const
{
    // Looks only in _plugin, the 1.0.0 build: loading another version through loadPlugin() does
    // not change which factory comes back.
    return _plugin->getFactory(FilterFactoryElement::filterRefToName(type));
}

FilterElement* PinTestProject::add(FilterGroupElementBase* container, const QString& name,
                                   const QString& type, bool enabled)
{
    FilterElement* block = container->createFilter(name, factory(type));
    // With enabled false the block stays as createFilter() left it, and the test can enable it
    // later.
    if (enabled)
        block->enable();
    return block;
}

FilterPluginElement* PinTestProject::loadPlugin(const QString& version)
{
    FilterPluginElement* plugin = _project->createFilterPlugin(
        "PinTest", Weft::Core::ComponentVersion(version.toStdString()));
    // The path is set before load(), and it is built from the same version as the element, so the
    // two cannot differ: "1.1.0" gives a file name with "PinTest-1.1.0" between the library prefix
    // and postfix.
    plugin->setPath(pluginPath(version));
    plugin->load();
    return plugin;
}

QString PinTestProject::pluginPath(const QString& version)
{
    return testPluginPath(Common::LibraryFilterPluginPrefix + "PinTest-" + version +
                          Common::LibraryPluginPostfix);
}

Weft::Core::FilterManager& PinTestProject::main() const
{
    // The flow element is used without a check, so a test that has removed "Main" must call
    // neither this nor startFlows(). The same holds for "Other" and other().
    return *_flow->getInternalManager();
}

Weft::Core::FilterManager& PinTestProject::other() const
{
    return *_otherFlow->getInternalManager();
}

void PinTestProject::startFlows()
{
    // Both periods are set before either flow starts.
    main().setMinPeriod(0);
    other().setMinPeriod(0);
    main().start();
    other().start();
}

} // namespace Testing
} // namespace Bench
