// The help documents the application folder ships, read as the application
// reads them: every block and panel type of every plug-in beside the program,
// made through the project's plug-in elements, has a brief and describes
// exactly the pins and properties it has; a sensor-hub sensor block gives the
// keys custom sensor flows read. Also what the documents give the tree's pin
// tool tips.
#include "Bench/CustomModel.h"
#include "Bench/ElementLevels.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/GroupLevels.h"
#include "Bench/HelpEngine.h"
#include "Bench/MainWindow.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/PluginLocations.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/FirstRunWindow.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include "Util/DataFormat.h"
#include "Util/System/ExceptionText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Plug-ins whose documents are not written yet, or not for every type: only
// the types they do describe are checked. A plug-in leaves this list once
// all its types are described (the test says when).
const QStringList Unfinished = {};

QString helpOf(const ElementBase& factory, const QString& key)
{
    return factory.getHelpContent(key).trimmed();
}

// The names a document lists under "inputpins", "outputpins" or "properties".
QStringList documentedNames(const ElementBase& factory, const QString& list)
{
    QStringList names;
    for (const QString& key : factory.getHelpKeys(list))
        names << helpOf(factory, list + "." + key + "[@dynamicname]");
    return names;
}

template <class Element> QStringList namesOf(const QList<Element*>& elements, bool pins)
{
    QStringList names;
    for (const Element* element : elements)
    {
        const QString name =
            pins ? HelpEngine::formatPinName(element->getElementName()) : element->getElementName();
        if (!names.contains(name))
            names << name;
    }
    return names;
}

// One line per name the type has and its help lacks (or gives no brief),
// and per name the help lists that the type lacks.
void compare(const ElementBase& factory, const QString& type, const QString& list,
             const QString& entry, const QString& what, const QStringList& actual,
             QStringList& problems)
{
    const QStringList documented = documentedNames(factory, list);
    for (const QString& name : actual)
    {
        const QString brief =
            helpOf(factory, list + "." + entry + "[@dynamicname=" + name + "].brief");
        if (!documented.contains(name) || brief.isEmpty())
            problems << type + ": " + what + " \"" + name + "\" is not documented";
    }
    for (const QString& name : documented)
    {
        if (!actual.contains(name))
            problems << type + ": the help names " + what + " \"" + name + "\", which it lacks";
    }
}

// What is wrong with the help of the element's type; empty when all holds.
QStringList helpProblems(const PinManagerElement& element, const QString& type)
{
    const FactoryElement& factory = *element.getFactory();
    if (helpOf(factory, "brief").isEmpty())
        return {type + ": no brief"};
    QStringList problems;
    compare(factory, type, "inputpins", "pin", "input pin", namesOf(element.getInputPins(), true),
            problems);
    compare(factory, type, "outputpins", "pin", "output pin",
            namesOf(element.getOutputPins(), true), problems);
    compare(factory, type, "properties", "property", "property",
            namesOf(element.getProperties(), false), problems);
    return problems;
}

// A sensor-hub sensor block (fed by a device block on "deviceHandle", handing
// events on through "sensorHandle", its payload of a fixed layout, unlike
// the custom sensor's "Format") tells custom sensor flows what it reads:
// "sensor", its C name as "sensor-type" and a "sensor-format" that parses.
QStringList sensorKeyProblems(const PinManagerElement& element, const QString& type)
{
    const QStringList inputs = namesOf(element.getInputPins(), true);
    const QStringList outputs = namesOf(element.getOutputPins(), true);
    const QStringList properties = namesOf(element.getProperties(), false);
    if (!inputs.contains("deviceHandle") || !outputs.contains("sensorHandle") ||
        properties.contains("Format"))
        return {};
    const FactoryElement& factory = *element.getFactory();
    QStringList problems;
    if (helpOf(factory, "sensor") != "true")
        problems << type + ": a sensor block without \"sensor\" true";
    if (!helpOf(factory, "sensor-type").startsWith("VLT_SENSOR_TYPE_"))
        problems << type + ": no \"sensor-type\" VLT_SENSOR_TYPE_...";
    Util::DataFormat format;
    if (!format.parseEvent(helpOf(factory, "sensor-format").toStdString()))
        problems << type + ": \"sensor-format\" \"" + helpOf(factory, "sensor-format") +
                        "\" is no event format";
    return problems;
}

// Every block type of the plug-in, made in the flow; types without a brief
// are skipped when only the described ones count.
QStringList blockProblems(FilterPluginElement& plugin, FilterManagerElement& flow,
                          bool describedOnly, int& undescribed)
{
    QStringList problems;
    for (FilterFactoryElement* factory : plugin.getFactories())
    {
        const QString type = plugin.getElementName() + "/" + factory->getFullName();
        if (describedOnly && helpOf(*factory, "brief").isEmpty())
        {
            ++undescribed;
            continue;
        }
        try
        {
            // Named as its type: some blocks name their pins after themselves.
            FilterElement* block = flow.createFilter(factory->getFullName(), factory);
            block->enable(); // the engine block and its pins
            problems << helpProblems(*block, type) << sensorKeyProblems(*block, type);
            flow.removeFilter(block);
        }
        catch (...)
        {
            problems << type + ": " +
                            QString::fromStdString(Util::System::describeException(
                                std::current_exception(), "cannot be made"));
        }
    }
    return problems;
}

QStringList panelProblems(PanelPluginElement& plugin, SlideElement& slide, bool describedOnly,
                          int& undescribed)
{
    QStringList problems;
    for (PanelFactoryElement* factory : plugin.getFactories())
    {
        const QString type = plugin.getElementName() + "/" + factory->getElementName();
        if (describedOnly && helpOf(*factory, "brief").isEmpty())
        {
            ++undescribed;
            continue;
        }
        try
        {
            PanelElement* panel = slide.createPanel("p", factory);
            panel->enable();
            problems << helpProblems(*panel, type);
            slide.removePanel(panel);
        }
        catch (...)
        {
            problems << type + ": " +
                            QString::fromStdString(Util::System::describeException(
                                std::current_exception(), "cannot be made"));
        }
    }
    return problems;
}

// Plug-ins of the application folder only: the first run also loads a test
// plug-in from a folder of the user's.
bool shipped(const PluginElement& plugin)
{
    return QFileInfo(plugin.getPath()).absolutePath() ==
           QDir(QCoreApplication::applicationDirPath()).absolutePath();
}

TEST(ShippedHelpTest, EveryTypeOfEveryShippedPluginIsDescribed)
{
    // The application as it starts, with every plug-in beside the program
    // loaded (the docks need its main window).
    Testing::FirstRunWindow run("ShippedHelpTest");
    Project& project = *run.window().getProject();
    FilterManagerElement* flow = run.mainFlow();
    ASSERT_NE(flow, nullptr);
    SlideElement* slide = project.createSlide("Checked");
    int checkedPlugins = 0;
    for (FilterPluginElement* plugin : project.getFilterPlugins())
    {
        if (!shipped(*plugin))
            continue;
        SCOPED_TRACE(plugin->getPath().toStdString());
        ASSERT_NO_THROW(plugin->load());
        const bool unfinished = Unfinished.contains(plugin->getElementName());
        int undescribed = 0;
        EXPECT_EQ(blockProblems(*plugin, *flow, unfinished, undescribed), QStringList());
        if (unfinished)
        {
            EXPECT_GT(undescribed, 0) << "every type is described: take it off the list";
        }
        ++checkedPlugins;
    }
    for (PanelPluginElement* plugin : project.getPanelPlugins())
    {
        if (!shipped(*plugin))
            continue;
        SCOPED_TRACE(plugin->getPath().toStdString());
        ASSERT_TRUE(plugin->isLoaded());
        if (plugin->getFactories().isEmpty())
            continue; // a dock, a tool bar or a script engine: no types
        const bool unfinished = Unfinished.contains(plugin->getElementName());
        int undescribed = 0;
        EXPECT_EQ(panelProblems(*plugin, *slide, unfinished, undescribed), QStringList());
        if (unfinished)
        {
            EXPECT_GT(undescribed, 0) << "every type is described: take it off the list";
        }
        ++checkedPlugins;
    }
    // The application folder is the build's: all the plug-ins it makes.
    EXPECT_GE(checkedPlugins, 50);
}

// A document of the test's own for the pin test plug-in: one type described
// whole, one with a property missing and a pin it does not have, the others
// not at all.
const char* const PartialHelp =
    "<help>"
    "<filter name='FilterDevice'><brief>A device</brief>"
    "<outputpins><pin name='out' dynamicname='out'><brief>Samples</brief></pin></outputpins>"
    "</filter>"
    "<filter name='FilterRecorder'><brief>Records</brief>"
    "<inputpins><pin name='in' dynamicname='in'><brief>Values</brief></pin>"
    "<pin name='gone' dynamicname='gone'><brief>Gone</brief></pin></inputpins>"
    "<outputpins><pin name='out' dynamicname='out'><brief>Values</brief></pin></outputpins>"
    "<properties><property name='Tag' dynamicname='Tag'><brief>A tag</brief></property>"
    "<property name='Received' dynamicname='Received'><brief></brief></property>"
    "</properties></filter>"
    "</help>";

TEST(ShippedHelpTest, TheCheckNamesTypesWithoutHelpAndNamesNotMatchingTheType)
{
    Testing::PinTestProject engine("ShippedHelpTest", PartialHelp);
    int undescribed = 0;
    const QStringList problems =
        blockProblems(*engine.plugin(), *engine.flow(), false, undescribed);
    for (const char* expected :
         {"PinTest/FilterIntPins: no brief", "PinTest/FilterPinList: no brief",
          "PinTest/FilterRecorder: the help names input pin \"gone\", which it lacks",
          "PinTest/FilterRecorder: property \"Received\" is not documented",
          "PinTest/FilterRecorder: property \"Reads\" is not documented"})
    {
        EXPECT_TRUE(problems.contains(expected)) << expected << "\n"
                                                 << problems.join("\n").toStdString();
    }
    for (const QString& problem : problems)
        EXPECT_FALSE(problem.startsWith("PinTest/FilterDevice")) << problem.toStdString();

    // Counting only what is described leaves the undescribed types out.
    undescribed = 0;
    const QStringList described =
        blockProblems(*engine.plugin(), *engine.flow(), true, undescribed);
    EXPECT_GT(undescribed, 0);
    for (const QString& problem : described)
        EXPECT_TRUE(problem.startsWith("PinTest/FilterRecorder")) << problem.toStdString();
}

// The tree's tool tip of a real block's pin: its name, data type and brief
// from the shipped document; numbered pins share their family's entry.
TEST(ShippedHelpTest, PinToolTipsGiveTheDocumentedTypeAndBrief)
{
    Testing::TestProject project("ShippedHelpTest");
    HelpEngine::setApplicationDirectory(QString());
    ElementHelpers::synchronizePlugins(*project, {QCoreApplication::applicationDirPath()});
    FilterManagerElement* flow = project->createFilterManager("Main");
    const auto create = [&](const char* pluginName, const char* type, const char* name)
    {
        for (FilterPluginElement* plugin : project->getFilterPlugins())
        {
            if (plugin->getElementName() != pluginName)
                continue;
            plugin->load();
            FilterElement* block = flow->createFilter(name, plugin->getFactory(type));
            if (block)
                block->enable();
            return block;
        }
        return static_cast<FilterElement*>(nullptr);
    };
    FilterElement* block = create("Flow", "Accumulator", "sum");
    ASSERT_NE(block, nullptr);
    FilterElement* script = create("Lua", "LuaNumber", "script");
    ASSERT_NE(script, nullptr);
    script->getProperty("inputNumber").set("3");

    CustomModel model;
    auto* flows = new FilterManagerLevel(flow);
    auto* blocks = new FilterLevel;
    blocks->addLevel(new InputPinLevel);
    blocks->addLevel(new OutputPinLevel);
    flows->addLevel(blocks);
    flows->setModel(&model);
    const struct
    {
        ElementBase* pin;
        const char* toolTip;
    } cases[] = {
        {block->getInputPin("in"), "in (type matrix): Values to add"},
        {block->getOutputPin("out"), "out (type matrix): The running sum"},
        {script->getInputPin("inData[2]"),
         "inData[2] (type matrix): Values whose first element the step script sees as inData[0], "
         "inData[1], ..."},
        {script->getOutputPin("outData[0]"),
         "outData[0] (type matrix of size 1x1): The number the step script stores in outData[0], "
         "outData[1], ..."},
    };
    for (const auto& c : cases)
    {
        ASSERT_NE(c.pin, nullptr) << c.toolTip;
        EXPECT_EQ(model.data(model.indexFromElement(c.pin), Qt::ToolTipRole).toString(), c.toolTip);
    }
}

// The sensor hub's C-code block, which the firmware never runs, says so, and
// its type is not marked embeddable: the Help dock shows it as host only.
TEST(ShippedHelpTest, TheCCodeBlockSaysItRunsOnTheDesktopOnly)
{
    Testing::FirstRunWindow run("ShippedHelpTest");
    int checked = 0;
    for (FilterPluginElement* plugin : run.window().getProject()->getFilterPlugins())
    {
        if (!shipped(*plugin) || !plugin->getElementName().startsWith("KX"))
            continue;
        ASSERT_NO_THROW(plugin->load());
        auto* factory = dynamic_cast<FilterFactoryElement*>(plugin->findFactory("CCode"));
        if (!factory)
            continue;
        SCOPED_TRACE(plugin->getElementName().toStdString());
        EXPECT_TRUE(factory->getHelpContent("detailed").contains("runs on the desktop only"));
        EXPECT_EQ(HostOnlyRunningMode, factory->getRunningMode());
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

// The hardware guide names what the Pool shows: every block it names in code,
// in a paragraph of blocks ("Block:", "Blocks:") or in its sensor-hub section,
// is a type of a shipped plug-in (as the Pool names it), a shipped plug-in or
// one of the Pool's own entries.
TEST(ShippedHelpTest, TheHardwareGuideNamesTheBlocksOfThePool)
{
    QFile guide(QCoreApplication::applicationDirPath() + "/../doc/HardwareQuickStart.html");
    ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << guide.fileName().toStdString();
    const QString text = QString::fromUtf8(guide.readAll());
    const int start = text.indexOf("<h2>Sensor hubs</h2>");
    ASSERT_GE(start, 0);
    const int end = text.indexOf("<h2>", start + 1);
    QStringList passages{text.mid(start, end < 0 ? -1 : end - start)};
    const QRegularExpression blocks("<p>Blocks?:(.*?)</p>",
                                    QRegularExpression::DotMatchesEverythingOption);
    for (auto match = blocks.globalMatch(text); match.hasNext();)
        passages << match.next().captured(1);
    EXPECT_GE(passages.size(), 4);

    Testing::FirstRunWindow run("ShippedHelpTest");
    QStringList poolNames = {"Custom sensor flow", "Group"};
    for (FilterPluginElement* plugin : run.window().getProject()->getFilterPlugins())
    {
        if (!shipped(*plugin))
            continue;
        ASSERT_NO_THROW(plugin->load());
        poolNames << plugin->getElementName();
        for (ElementBase* factory : plugin->getFactories())
            poolNames << factory->getElementName();
    }
    const QRegularExpression code("<code>([^<]*)</code>");
    int named = 0;
    for (const QString& passage : passages)
    {
        for (auto match = code.globalMatch(passage); match.hasNext();)
        {
            const QString name = match.next().captured(1);
            if (name.contains('.') || name.contains('/'))
                continue; // a file, not a block
            EXPECT_TRUE(poolNames.contains(name)) << name.toStdString();
            ++named;
        }
    }
    EXPECT_GE(named, 12);
    EXPECT_TRUE(passages.first().contains("<code>KX5170</code>")) << "the device block";
}

} // namespace
} // namespace Bench
