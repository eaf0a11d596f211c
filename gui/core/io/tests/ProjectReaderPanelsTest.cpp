// Panels, property values and pins read from small documents in data/: the
// names older files used, placeholders that keep what they are given, the
// special properties of slides, and the problems each case records.
#include "Bench/ElementRole.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/PropertyElement.h"
#include "Bench/ReaderCompatibilityTables.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SetPropertyIfChanged.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

namespace Bench
{
namespace
{

// READER_DATA_FOLDER is a macro, and wrapping it in a QString first makes both + signs string
// concatenation.
QString panelsDataFile(const char* name)
{
    return QString(READER_DATA_FOLDER) + "/" + name;
}

// Returns the reader's whole problem list, not just what this call added. A test that reads twice
// with one reader therefore sees the problems of both reads together.
QStringList readPanels(ProjectReader& reader, const char* file)
{
    reader.read(panelsDataFile(file));
    return reader.getStringErrors();
}

// Reads the document from memory. A plain literal is an exact match for the const char* overload
// and would be taken as a file name, so document text has to be passed as a std::string.
QStringList readPanels(ProjectReader& reader, const std::string& document)
{
    std::istringstream input(document);
    reader.read(input);
    return reader.getStringErrors();
}

// A template because input pins, output pins and panels come in lists of different pointer types.
// The order of the list is kept, so comparing the result with a QStringList checks the order of
// creation as well as the names.
template <class P> QStringList pinNames(const QList<P*>& pins)
{
    QStringList names;
    for (const P* pin : pins)
        names << pin->getElementName();
    return names;
}

std::string valueOf(const ElementBase* element, const char* name)
{
    std::string value;
    return element->tryGetPropertyValue(name, value) ? value : "<none>";
}

// Joins the three settings in the order blocking, buffer type, buffer size. A pin read with
// blocking="true" bufferType="lifo" bufferSize="3" gives "1 1 3": the boolean comes back as 1 and
// the enumeration as its number, with fifo as 0 and lifo as 1.
std::string pinSettings(const RealInputPinElement* pin)
{
    return valueOf(pin, "Blocking") + " " + valueOf(pin, "BufferType") + " " +
           valueOf(pin, "BufferSize");
}

// Name and version joined by a dash. The dash stays when the version is empty, so a plugin without
// one reads "ScriptPanels-". The panel must have a factory that belongs to a plugin, since both
// pointers are followed directly.
QString pluginOf(const PanelElement* panel)
{
    const PluginElement* plugin = panel->getPanelFactory()->getPlugin();
    return plugin->getElementName() + "-" + QString::fromStdString(plugin->getVersion().toString());
}

// Google Test builds a new fixture object for each test, so a test starts with its own project and
// a reader without recorded problems. Tests that need several independent reads make further
// readers on the same project.
class ProjectReaderPanelsTest : public ::testing::Test
{
protected:
    Testing::TestProject project{"BenchProjectReaderPanelsTest"};
    // Has to stay declared after the project: members are built in declaration order, and the
    // reader takes the project's address. Destruction runs the other way round, so the reader goes
    // first.
    ProjectReader reader{&*project};
};

// Fixes the size of each table, so that a lost or added row is noticed, then probes single keys to
// show that lookups are exact and what comes back for a name without an entry.
TEST(ReaderCompatibilityTablesTest, RowCountsAndExactKeys)
{
    const ReaderCompatibilityTables& tables = ReaderCompatibilityTables::instance();
    // The property and pin tables are nested, with an inner table for each type. Their outer size
    // would count types, so the inner sizes are summed to get the number of renames.
    const auto rows = [](const auto& table)
    {
        int count = 0;
        for (const auto& inner : table)
            count += inner.size();
        return count;
    };
    EXPECT_EQ(7, tables.panelTypeRenames().size());
    EXPECT_EQ(3, tables.movedPanelTypes().size());
    EXPECT_EQ(15, rows(tables.panelPropertyRenames()));
    EXPECT_EQ(4, rows(tables.filterPropertyRenames()));
    EXPECT_EQ(2, rows(tables.elementPropertyRenames()));
    EXPECT_EQ(2, rows(tables.panelInputPinRenames()));
    EXPECT_EQ(61, rows(tables.filterInputPinRenames()));
    EXPECT_EQ(48, rows(tables.filterOutputPinRenames()));

    struct Case
    {
        QString found, expected;
    };
    // Pairs of keys that differ in case show that matching is case-sensitive: "ATan2" turns arrayB
    // into b, "Atan2" leaves it alone. An empty result has two meanings. From the pin and property
    // lookups it says that the name is gone, while an unknown name comes back unchanged. From
    // movedPanelType it says that the type was not moved.
    const Case cases[] = {
        {tables.panelType("TextBox"), "Html"},
        {tables.panelType("textbox"), "textbox"},
        {tables.movedPanelType("Script"), "ScriptPanels"},
        {tables.movedPanelType("script"), ""},
        {tables.filterInputPin("ATan2", "arrayB"), "b"},
        {tables.filterInputPin("Atan2", "arrayB"), "arrayB"},
        {tables.filterOutputPin("ArrayMin", "index"), ""},
        {tables.filterOutputPin("ArrayMin", "Index"), "Index"},
        {tables.filterOutputPin("Unknown", "arrayOut"), "arrayOut"},
        {tables.panelProperty("Curves", "StaticMode"), ""},
        {tables.elementProperty(ElementType::Slide, "maximized"), ""},
        {tables.elementProperty(ElementType::Panel, "maximized"), "maximized"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, c.found);
}

// Counts change notifications to tell a skipped assignment from one that sets an equal value
// again, which the value alone could not show. A type that does not match the property must throw
// instead of converting.
TEST(SetPropertyIfChangedTest, SetsOnlyADifferentValueOfTheRightType)
{
    Weft::Core::PropertyBag bag;
    Weft::Core::ValueProperty<int> property("Size", &bag);
    property.set(3);
    int changes = 0;
    // The callback needs an object and a member function, so this small type forwards each
    // notification to the local counter through a pointer.
    struct Counter
    {
        int* count;
        void onChange() { ++*count; }
    } counter{&changes};
    // Attached after the initial set(3), so that assignment is not counted and the counter still
    // stands at 0 when the first call below is checked.
    property.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(&counter, &Counter::onChange));
    setPropertyIfChanged<int>(property, 3);
    EXPECT_EQ(0, changes);
    setPropertyIfChanged<int>(property, 4);
    EXPECT_EQ(1, changes);
    EXPECT_EQ(4, property.get());
    // The property holds an int, so asking for it as a bool fails in the cast before a value could
    // be stored.
    EXPECT_THROW(setPropertyIfChanged<bool>(property, true), Poco::BadCastException);
}

// Checks the compatibility tables through a real read: the renamed types, properties and pins must
// be found under their new names, and the names that differ in case must stay as they were.
TEST_F(ProjectReaderPanelsTest, OldFileGoesThroughEveryTable)
{
    // Without this the placeholders would add their own missing-factory warnings, and the list
    // below could not be the single warning about the moved type.
    reader.ignoreMissingFactories(true);
    EXPECT_EQ((QStringList{"Warning: panel type 'Script' was moved into plugin 'ScriptPanels' | "
                           "Line: 12"}),
              readPanels(reader, "old-2.3.0-renamed-names.flow"));
    const SlideElement* slide = project->getSlide("S");
    const PanelElement* text = slide->getPanel("Text");
    EXPECT_EQ("Html", text->getPanelFactory()->getElementName());
    EXPECT_EQ("first\nsecond", valueOf(text, "Text"));
    // Together with the next line this shows that no value is kept under these two names beside
    // the one found as "Text".
    EXPECT_EQ("<none>", valueOf(text, "Text Content"));
    EXPECT_EQ("<none>", valueOf(text, "Background Color"));
    const PanelElement* trajectory = slide->getPanel("Traj");
    EXPECT_EQ("Trajectory2D", trajectory->getPanelFactory()->getElementName());
    EXPECT_EQ("true", valueOf(trajectory, "ShowGrid"));
    // The plugin that takes over a moved type is created without a version, hence nothing after
    // the dash. The panel on the next line keeps version 1.2.0.
    EXPECT_EQ("ScriptPanels-", pluginOf(slide->getPanel("Moved")));
    EXPECT_EQ("ScriptPanels-1.2.0", pluginOf(slide->getPanel("InPlace")));
    EXPECT_EQ(QStringList{"Rotate"}, pinNames(slide->getPanel("Cube")->getInputPins()));
    // The table knows "TextBox" but not "textbox", so this type passes through unchanged and
    // becomes a placeholder under that very name.
    EXPECT_EQ("textbox", slide->getPanel("Lower")->getPanelFactory()->getElementName());
    EXPECT_EQ("<none>", valueOf(slide, "fullscreen"));

    const FilterManagerElement* flow = project->getFilterManager("Main");
    const FilterElement* abs = flow->getFilter("Abs");
    EXPECT_EQ(QStringList{"in"}, pinNames(abs->getInputPins()));
    // "ArrayOut" survives beside "out" because pin names are matched with their case, as "Index"
    // does in the table test above.
    EXPECT_EQ((QStringList{"out", "ArrayOut"}), pinNames(abs->getOutputPins()));
    // "index" no longer exists: no pin without a name is made for it.
    EXPECT_EQ(QStringList{"out"}, pinNames(flow->getFilter("Max")->getOutputPins()));
    const FilterElement* reshape = flow->getFilter("Reshape");
    EXPECT_EQ("2", valueOf(reshape, "rows"));
    EXPECT_EQ("3", valueOf(reshape, "ColsNb"));
}

TEST_F(ProjectReaderPanelsTest, PanelsAreRenamedPlacedAndReportedOncePerFactory)
{
    EXPECT_EQ((QStringList{
                  "Warning: Cannot use panel factory 'Dial2' from panel plugin 'Absent' because "
                  "not found | Line: 4",
                  "Warning: renaming panel 'Dial2' into 'Dial2#1' (already used in slide 'S') | "
                  "Line: 5",
                  "Warning: Cannot use panel factory 'Gauge' from panel plugin 'Absent' because "
                  "not found | Line: 6",
                  "Error: Wrong format for 'x' attribute (should be an integer) | Line: 9",
                  "Syntax: Cannot manage 'PanelItem' node outside of 'Panel' node | Line: 13",
              }),
              readPanels(reader, "panels-clashing-and-placed.flow"));
    const SlideElement* slide = project->getSlide("S");
    EXPECT_EQ((QStringList{"Dial2", "Dial2#1", "Gauge", "Bad"}), pinNames(slide->getPanels()));
    // The renamed panel keeps the default position (0, 0), while 'Gauge' below takes its position
    // and size from the file.
    EXPECT_EQ(QPoint(), slide->getPanel("Dial2#1")->getPosition());
    EXPECT_EQ(QPoint(7, 8), slide->getPanel("Gauge")->getPosition());
    EXPECT_EQ(QSize(30, 40), slide->getPanel("Gauge")->getSize());
    // The panel 'Bad' exists in spite of its refused x attribute, but the property "Lost" never
    // reaches it.
    EXPECT_EQ("<none>", valueOf(slide->getPanel("Bad"), "Lost"));
    EXPECT_EQ(4, reader.getAddedElements().size());
}

// Reads the same file as the test before. Just the two factory warnings disappear; the renaming
// and the two format problems do not depend on the option and must still be reported.
TEST_F(ProjectReaderPanelsTest, MissingPanelFactoriesCanBeIgnored)
{
    reader.ignoreMissingFactories(true);
    EXPECT_EQ((QStringList{
                  "Warning: renaming panel 'Dial2' into 'Dial2#1' (already used in slide 'S') | "
                  "Line: 5",
                  "Error: Wrong format for 'x' attribute (should be an integer) | Line: 9",
                  "Syntax: Cannot manage 'PanelItem' node outside of 'Panel' node | Line: 13",
              }),
              readPanels(reader, "panels-clashing-and-placed.flow"));
}

// An old slide colour is turned into a style sheet rule. The test follows how that rule is
// combined with a style sheet from the file, and what happens when the same colour is read a
// second time.
TEST_F(ProjectReaderPanelsTest, SlideColourButtonsAndStyleSheets)
{
    // The exact text of the generated rule, tabs and line feeds included. It is kept in a variable
    // because the slide "First" needs it followed by its own rule and the slide "Again" needs it
    // alone.
    const std::string colour =
        "Bench--SlideView, Bench--SlideViewerDialog\n{\n\tbackground-color:#123456;\n}";
    EXPECT_TRUE(readPanels(reader, "slide-colour-buttons-style-sheets.flow").isEmpty());
    EXPECT_EQ(colour + "\nBench--Label { color: red; }",
              valueOf(project->getSlide("First"), "StyleSheet"));
    // Two style sheets for one slide are joined by a line feed in file order; the later one does
    // not replace the earlier one.
    EXPECT_EQ("QLabel { margin: 1px; }\nQLabel { padding: 2px; }",
              valueOf(project->getSlide("Second"), "StyleSheet"));
    EXPECT_EQ("0", valueOf(&*project, "SlideButtons"));

    // The colour read again leaves the style sheet as it is.
    SlideElement* slide = project->createSlide("Again");
    int changes = 0;
    struct Counter
    {
        int* count;
        void onChange() { ++*count; }
    } counter{&changes};
    // A second reader with the slide as its current element lets a Property directly under the
    // Snippet root apply to that slide.
    ProjectReader again(&*project);
    again.setCurrentElement(slide);
    const std::string snippet =
        "<Snippet format=\"3.0.0\"><Property name=\"color\" value=\"#123456\"/></Snippet>";
    EXPECT_TRUE(readPanels(again, snippet).isEmpty());
    // Attached between the two reads, so the change made by the first one is not counted. The zero
    // expected below then means that the second read does not even assign the same text again.
    slide->getStyleSheetProperty().setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(&counter, &Counter::onChange));
    EXPECT_TRUE(readPanels(again, snippet).isEmpty());
    EXPECT_EQ(colour, valueOf(slide, "StyleSheet"));
    EXPECT_EQ(0, changes);
}

TEST_F(ProjectReaderPanelsTest, OldSelectorPrefixIsRenamedOnlyBeforeThree)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    const Case cases[] = {{"2.9.9", "Bench--Label {}"}, {"3.0.0", "Calvexlab--Label {}"}};
    for (const Case& c : cases)
    {
        // A slide for each case, named after the format, so that the style sheet of one case
        // cannot be joined to that of the next.
        SlideElement* slide = project->createSlide(c.format);
        ProjectReader snippet(&*project);
        snippet.setCurrentElement(slide);
        EXPECT_TRUE(readPanels(snippet, std::string("<Snippet format=\"") + c.format +
                                            "\"><Property name=\"StyleSheet\" "
                                            "value=\"Calvexlab--Label {}\"/></Snippet>")
                        .isEmpty());
        EXPECT_EQ(c.expected, valueOf(slide, "StyleSheet")) << c.format;
    }
}

// The limit lies between 2.4.0 and 2.4.1, and the panel type matters too: with format 2.4.0,
// "Html" and "TextInput" get a real line feed, while "Gauge" keeps the backslash and the n.
TEST_F(ProjectReaderPanelsTest, EscapedLineFeedsAreRealOnlyBeforeTwoFourOne)
{
    struct Case
    {
        const char* format;
        const char* type;
        const char* text;
    };
    // In these literals "a\nb" holds a real line feed and "a\\nb" holds a backslash followed by n,
    // which is also what the snippet below contains.
    const Case cases[] = {
        {"2.4.0", "Html", "a\nb"},
        {"2.4.0", "TextInput", "a\nb"},
        {"2.4.0", "Gauge", "a\\nb"},
        {"2.4.1", "Html", "a\\nb"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        // The cases share one project, so the panels are called P0 to P3. A repeated name would be
        // renamed with a warning and break the check for an empty list.
        const std::string name = "P" + std::to_string(index++);
        // The type is wrapped in a std::string so that == compares the text; two const char* would
        // be compared by address.
        const char* property = std::string(c.type) == "Html" ? "Text" : "Script";
        ProjectReader snippet(&*project);
        snippet.ignoreMissingFactories(true);
        EXPECT_TRUE(readPanels(snippet, std::string("<Snippet format=\"") + c.format +
                                            "\"><Panel name=\"" + name + "\" type=\"" + c.type +
                                            "\" pluginName=\"Absent\"><Property name=\"" +
                                            property + "\" value=\"a\\nb\"/></Panel></Snippet>")
                        .isEmpty());
        // The snippet has no slide around its panel and the reader was given no current element,
        // so the panel is looked up in the project itself.
        EXPECT_EQ(c.text, valueOf(project->getPanel(QString::fromStdString(name)), property))
            << c.format << " " << c.type;
    }
}

// A text that is no boolean is reported with its line and leaves the project's SlideButtons at 1;
// the slide colour test above shows the same property ending at 0.
TEST_F(ProjectReaderPanelsTest, SlideButtonsNeedAStreamBoolean)
{
    const QStringList problems = readPanels(reader, "slide-buttons-not-a-boolean.flow");
    // Has to be an ASSERT, because the lines below index the first problem and must not run on an
    // empty list.
    ASSERT_EQ(1, problems.size());
    // The text between the brackets comes from the failed conversion, so only the beginning and
    // the end of the message are fixed.
    EXPECT_TRUE(problems[0].startsWith("Error: cannot set 'nonavbuttons' property for 'Only' ("))
        << problems[0].toStdString();
    EXPECT_TRUE(problems[0].endsWith(") | Line: 4")) << problems[0].toStdString();
    EXPECT_EQ("1", valueOf(&*project, "SlideButtons"));
}

// Checks which properties are dropped, which are kept, and how a firmware path is replaced, with
// blocks that are placeholders. The plugin must exist in the project before the read.
TEST_F(ProjectReaderPanelsTest, SensorHubPropertiesAndTheOldFirmwarePath)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is created empty. It gives the plugin a path to an existing file in a folder that
    // is removed when the test ends.
    const QString library = folder.filePath("WeftPluginHBX-1.5.0.so");
    QFile file(library);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const Weft::Core::ComponentVersion old("1.5.0");
    project->createFilterPlugin("HBX", old)->setPath(library);
    reader.ignoreMissingFactories(true);
    const QString warning = "Warning: Please note Quillbench now uses Hubline with KX-3602 "
                            "(instead of KX-3690) | Line: ";
    EXPECT_EQ((QStringList{warning + "22", warning + "25"}),
              readPanels(reader, "sensor-hub-properties.flow"));

    const FilterManagerElement* flow = project->getFilterManager("Main");
    struct Case
    {
        const char* block;
        const char* property;
        const char* value;
    };
    const Case cases[] = {
        {"Orientation", "DataSize", "<none>"},
        {"Orientation", "Offset", "<none>"},
        {"Orientation", "Rate", "50"},
        {"Pressure", "Offset", "1"},
        {"Pressure", "Flush", "<none>"},
        {"Later", "DataSize", "4"},
        {"Step", "WakeUpMode", "<none>"},
        {"Step", "KPX4ImagePath", "<none>"},
        {"Step", "Rate", "10"},
        {"OldPath", "FirmwareImagePath",
         "${VLTN_CURRENT_SDK_PATH}/bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin"},
        {"OwnPath", "FirmwareImagePath", "/opt/hub.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value, valueOf(flow->getFilter(c.block), c.property))
            << c.block << "." << c.property;
}

TEST_F(ProjectReaderPanelsTest, PinsOfPlaceholdersGroupsAndStrayNodes)
{
    reader.ignoreMissingFactories(true);
    EXPECT_EQ((QStringList{
                  "Syntax: Wrong format for 'blocking' attribute (should be a boolean 'true' or "
                  "'false') | Line: 7",
                  "Error: Wrong format for 'bufferType' attribute (value must contains a string "
                  "among: 'fifo', 'lifo') | Line: 8",
                  "Error: Cannot change property of exported pin 'Main.G.free' because it's not "
                  "attached | Line: 13",
                  "Error: Cannot manage 'InputPin' node outside of 'Filter', 'Panel' or 'Group' "
                  "nodes | Line: 15",
                  "Error: Cannot manage 'OutputPin' node outside of 'Filter', 'Panel' or 'Group' "
                  "nodes | Line: 16",
              }),
              readPanels(reader, "pins-of-placeholders-and-groups.flow"));
    const FilterElement* gain = project->getFilterManager("Main")->getFilter("Gain");
    // A pin element whose attributes are refused makes no placeholder.
    EXPECT_EQ((QStringList{"in", "side"}), pinNames(gain->getInputPins()));
    EXPECT_EQ(QStringList{"out"}, pinNames(gain->getOutputPins()));
    // Reads as non-blocking, lifo, size 4. The next pin has the opposite choices, blocking and
    // fifo, so a setting that ended up on the wrong pin would show.
    EXPECT_EQ("0 1 4", pinSettings(gain->getInputPin("in")));
    EXPECT_EQ("1 0 2", pinSettings(gain->getInputPin("side")));
}

// Every enumeration attribute read through a binding names itself when its
// text is not bound, and only that element is skipped.
TEST_F(ProjectReaderPanelsTest, UnknownEnumerationTextsNameTheirAttribute)
{
    struct Case
    {
        const char* tag;
        const char* attribute;
        const char* text;
        const char* boundTexts;
    };
    // Near misses of the bound texts: an unknown word, the wrong case, an empty text and a
    // trailing space. They are refused alike, so the text is neither trimmed nor folded to one
    // case before it is compared.
    const Case cases[] = {
        {"Input", "bufferType", "stack", "'fifo', 'lifo'"},
        {"InputPin", "bufferType", "FIFO", "'fifo', 'lifo'"},
        {"Input", "bufferType", "", "'fifo', 'lifo'"},
        {"InputPin", "bufferType", "lifo ", "'fifo', 'lifo'"},
    };
    std::string document = "<Project format=\"3.0.0\">\n"
                           "<FilterManager name=\"Main\">\n"
                           "<Filter type=\"BlockGain\" pluginName=\"Absent\" name=\"Gain\">\n";
    QStringList expected;
    int line = 4;
    for (const Case& c : cases)
    {
        // Starts from four acceptable attributes and then overwrites the one under test, so a
        // refusal can have no other cause. The map writes them sorted by name, which makes no
        // difference in XML.
        std::map<std::string, std::string> attributes{{"name", "bad" + std::to_string(line)},
                                                      {"blocking", "false"},
                                                      {"bufferType", "fifo"},
                                                      {"bufferSize", "1"}};
        attributes[c.attribute] = c.text;
        document += "<" + std::string(c.tag);
        for (const auto& attribute : attributes)
            document += " " + attribute.first + "=\"" + attribute.second + "\"";
        document += "/>\n";
        // The two texts are filled in by one call to arg, so a percent sign in either could not be
        // taken for a placeholder. The line number then fills the remaining %3.
        expected << QString("Error: Wrong format for '%1' attribute (value must contains a string "
                            "among: %2) | Line: %3")
                        .arg(c.attribute, c.boundTexts)
                        .arg(line);
        ++line;
        // A good sibling after each refused one is still read.
        document += "<Input name=\"good" + std::to_string(line) +
                    "\" blocking=\"true\" bufferType=\"lifo\" bufferSize=\"3\"/>\n";
        ++line;
    }
    document += "</Filter>\n</FilterManager>\n</Project>\n";

    reader.ignoreMissingFactories(true);
    EXPECT_EQ(expected, readPanels(reader, document));
    const FilterElement* gain = project->getFilterManager("Main")->getFilter("Gain");
    EXPECT_EQ((QStringList{"good5", "good7", "good9", "good11"}), pinNames(gain->getInputPins()));
    for (const RealInputPinElement* pin : gain->getInputPins())
        EXPECT_EQ("1 1 3", pinSettings(pin)) << pin->getElementName();
}

// With a block that is really loaded, an unknown pin or a refused value must be reported and not
// turned into a placeholder. The expected messages are built by provoking the same failures
// directly on the block.
TEST(ProjectReaderLoadedPinTest, LoadedBlockMissingPinAndProperty)
{
    Testing::PinTestProject pins("BenchProjectReaderPanelsTest");
    ProjectReader reader(pins.project());
    // The document is read into this flow, so block "B" is created there, with the plugin of the
    // test project at hand.
    reader.setCurrentElement(pins.flow());
    const QStringList problems = readPanels(reader, "loaded-block-missing-pin-and-property.xml");
    const FilterElement* block = pins.flow()->getFilter("B");
    // Without an internal filter the block would be a placeholder, which accepts unknown pins, and
    // the checks below would prove nothing.
    ASSERT_NE(nullptr, block->getInternalFilter());
    EXPECT_EQ(QStringList{"in"}, pinNames(block->getInputPins()));
    EXPECT_EQ("1 1 3", pinSettings(block->getInputPin("in")));
    // The qualified name calls PinManager's own version of getInputPin, whatever FilterElement
    // declares under that name. Its exception text is what the reader puts between the brackets.
    const std::string missingPin =
        Testing::failureOf<Poco::Exception>([&] { block->PinManager::getInputPin("nope"); });
    // If setProperty did not throw, this text would stay in the expected message and the
    // comparison would fail visibly.
    std::string missingProperty = "(no failure)";
    try
    {
        // The cast is allowed because the block itself is not const, just the pointer used for the
        // checks. It runs after the read, so it cannot influence the problems already collected.
        const_cast<FilterElement*>(block)->setProperty("Gain", "500");
    }
    catch (const Poco::Exception& e)
    {
        missingProperty = e.displayText();
    }
    EXPECT_EQ((QStringList{"Error: cannot configure input pin 'nope' of 'Main.B' (" +
                               QString::fromStdString(missingPin) + ") | Line: 5",
                           "Error: cannot set 'Gain' property for 'Main.B' (" +
                               QString::fromStdString(missingProperty) + ") | Line: 6"}),
              problems);
}

} // namespace
} // namespace Bench
