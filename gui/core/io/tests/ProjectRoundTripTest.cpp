// Projects written, loaded and written again: one built through the element
// model with every kind of element, hand-written files of the current format
// (which must come back byte for byte), and older files, which must come out
// as the current-format file written by hand for each. The save date is
// forced and the tests run with TZ=Europe/Paris.
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectWriter.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/Filter.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/Testing/TestProject.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>

namespace Bench
{
namespace
{

// The date of the hand-written files: 2024/02/29 13:05:09 UTC.
const QDateTime SaveDate = QDateTime::fromSecsSinceEpoch(1709211909, Qt::UTC);

QString roundTripData(const QString& name)
{
    return QString(READER_DATA_FOLDER) + "/" + name;
}

// Opened without the Text flag, so line ends are not translated and the comparison is made on the
// real bytes. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value; a file that does not open gives a recorded failure and an empty text.
std::string textOfFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

// A test fills the project or loads a file, takes the text from written(), and compares it with a
// file or with the text written after a reload. Loading replaces the content of the project, so
// elements are fetched from it again afterwards instead of being reached through earlier pointers.
class ProjectRoundTripTest : public ::testing::Test
{
protected:
    // Prepares the two plugins whose blocks and panels can really be created. The path has to be
    // set before load(), and loading comes before the helpers below ask for factories.
    ProjectRoundTripTest()
    {
        blocks = project->createFilterPlugin("PinTest", Weft::Core::ComponentVersion("1.0.0"));
        blocks->setPath(Testing::testPluginPath("WeftPluginPinTest-1.0.0.so"));
        blocks->load();
        panels = project->createPanelPlugin("FixturePanels", Weft::Core::ComponentVersion("1.0.0"));
        panels->setPath(QString(FIXTURE_PANELS_FOLDER) + "/BenchPluginFixturePanels-1.0.0.so");
        panels->load();
    }

    // Forcing the date makes the output depend on the project alone; two writings could otherwise
    // differ by the moment at which they were made.
    std::string written() const
    {
        ProjectWriter writer(*project);
        writer.forceSaveDate(SaveDate);
        std::ostringstream out;
        writer.write(out);
        return out.str();
    }

    // Loaded as a file, through a new loader; the loader's problems.
    QStringList load(const QString& path) const
    {
        // A new loader for each call, so the returned problems belong to this file and not to an
        // earlier one.
        ProjectLoader loader(project.get());
        loader.load(path);
        return loader.getErrors();
    }

    // Goes through a real file in the temporary folder, since the loader takes a path. The same
    // name is used again each time and the earlier text is overwritten.
    QStringList load(const std::string& text) const
    {
        const QString path = folder.filePath("written.flow");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qint64>(text.size()));
        // Closing writes out what QFile still buffers; the loader opens the file by its path and
        // could otherwise see an incomplete text.
        file.close();
        return load(path);
    }

    // Takes the common base of flows and groups, so it can be used at any depth. The block is
    // enabled at once because the tests go on to set its properties and ask for its pins.
    FilterElement* block(FilterGroupElementBase* container, const QString& name)
    {
        FilterElement* created = container->createFilter(name, blocks->getFactory("PinList"));
        created->enable();
        return created;
    }

    // The manager may be the project, a slide or a group, which are the three places where the
    // tests put panels.
    PanelElement* panel(PanelManager& manager, const QString& name)
    {
        PanelElement* created = manager.createPanel(name, panels->getFactory("Label"));
        created->enable();
        return created;
    }

    void link(OutputPinElement* out, InputPinElement* in, bool asynchronous = false)
    {
        project->createLink(out, in, asynchronous);
    }

    QTemporaryDir folder;
    Testing::TestProject project{"BenchProjectRoundTripTest"};
    FilterPluginElement* blocks = nullptr;
    PanelPluginElement* panels = nullptr;
};

// Built in the order a reader creates elements, so that the lists (links
// above all) come back in the same order.
TEST_F(ProjectRoundTripTest, EveryKindOfElementComesBackTheSame)
{
    // An XML parser turns a raw CR LF into one line feed, and raw line feeds and tabs in an
    // attribute into spaces. The script comes back the same just when the writer escapes these
    // along with the quotes, & and <.
    project->setProperty("Starting Script", "local a = 1\r\nprint(\"a & b\")\n\tprint('<c>')\n");
    FilterManagerElement* main = project->createFilterManager("Main");
    FilterElement* src = block(main, "Src");
    src->setPosition(QPoint(120, -35));
    src->setProperty("Gain", "7");
    FilterElement* sink = block(main, "Sink");
    // The list creates the pins, so it must be set before "side" is looked up on the next line.
    // The same holds for "aux" of the inner block.
    sink->setProperty("Inputs", "in,side");
    RealInputPinElement* side = sink->getInputPin("side");
    side->setProperty("BufferSize", "5");
    // The name mixes markup characters, both kinds of quotes and letters outside ASCII, and a link
    // leads to this block, so the name is tested as a reference too.
    FilterElement* odd = block(main, "Gain <&> \"é\" 'ü'");
    // A block of a plug-in that is not on this machine only holds its values.
    FilterPluginElement* missing =
        project->createFilterPlugin("Missing", Weft::Core::ComponentVersion("2.0.1-rc2"));
    // Nothing is loaded for this plugin, so the factory is created by hand where the other blocks
    // use getFactory. The expected warning calls it 'Ghost', without the leading "Filter".
    FilterElement* ghost = main->createFilter("Ghost", missing->createFactory("FilterGhost"));
    ghost->setProperty("Threshold", "0.25");
    // With no library to supply pins, these are made explicitly; the link to "in" further down
    // needs one to end at.
    ghost->prepareEmptyInputPin("in");
    ghost->prepareEmptyOutputPin("out");

    FilterGroupElement* g = main->createGroup("G");
    g->setPosition(QPoint(10, 20));
    FilterElement* inner = block(g, "Inner");
    inner->setProperty("Inputs", "in,aux");
    // A group inside a group. The output of 'Deep' leaves H through "hout", enters 'Inner', and
    // leaves G through "gout", so exported pins are written and resolved on two levels.
    FilterGroupElement* h = g->createGroup("H");
    h->setPosition(QPoint(1, 2));
    FilterElement* deep = block(h, "Deep");
    ExportOutputPinElement* hout = h->createOutputPin("hout");
    hout->setExportedPin(deep->getOutputPin("out"));
    panel(*g, "Inside");
    link(hout, inner->getInputPin("in"));
    ExportOutputPinElement* gout = g->createOutputPin("gout");
    gout->setPosition(QPoint(300, 40));
    gout->setExportedPin(inner->getOutputPin("out"));
    // An exported pin attached to nothing has to survive the round trip as well.
    g->createOutputPin("spare");
    ExportInputPinElement* gin = g->createInputPin("gin");
    gin->setExportedPin(inner->getInputPin("aux"));
    EmbeddableGroupElement* custom = main->createEmbeddableGroup("Custom");
    custom->setPosition(QPoint(5, 6));

    link(src->getOutputPin("out"), sink->getInputPin("in"));
    // The one asynchronous link inside the flow, ending at a pin exported by the group, so the
    // flag must be kept for such an end too.
    link(src->getOutputPin("out"), gin, true);
    link(gout, side);
    link(src->getOutputPin("out"), odd->getInputPin("in"));
    link(src->getOutputPin("out"), ghost->getInputPin("in"));

    FilterManagerElement* other = project->createFilterManager("Other");
    block(other, "X");

    PanelElement* readout = panel(*project, "Readout");
    readout->setPosition(QPoint(3, 4));
    readout->setProperty("Text", "first line\nsecond line\n\tthird & <last>");
    PanelPluginElement* missingPanels =
        project->createPanelPlugin("MissingPanels", Weft::Core::ComponentVersion("1.2.0"));
    // A placeholder on the panel side, with a letter outside ASCII in its name and a pin made by
    // hand like those of 'Ghost'.
    PanelElement* dial = project->createPanel("Dial Ω", missingPanels->createFactory("Dial"));
    dial->setProperty("Angle", "45");
    dial->prepareEmptyInputPin("value");
    SlideElement* slide = project->createSlide("Über & <Intro>");
    PanelElement* gauge = panel(*slide, "Gauge");
    PanelElement* meter = panel(*slide, "Meter");
    SharedOutputPinElement* shared = project->createSharedPin("Shared", src->getOutputPin("out"));
    // Shares a pin that is itself exported by a group, under a name with a colon in it, next to
    // the plain block pin shared on the line before.
    SharedOutputPinElement* fromGroup = project->createSharedPin("G:gout", gout);

    link(src->getOutputPin("out"), readout->getInputPin("value"));
    link(shared, gauge->getInputPin("value"), true);
    link(fromGroup, meter->getInputPin("value"));

    const std::string first = written();
    // The missing libraries and factories are the only problems accepted. Any lost link or refused
    // property would add an entry and fail here, before the texts are compared.
    EXPECT_EQ((QStringList{"Error: Cannot found the library for block plugin 'Missing-2.0.1-rc2' "
                           "| Line: 23",
                           "Error: Cannot found the library for panel plugin 'MissingPanels-1.2.0' "
                           "| Line: 23",
                           "Warning: Cannot use block factory 'Ghost' from block plugin "
                           "'Missing-2.0.1-rc2' because not found | Line: 47",
                           "Warning: Cannot use panel factory 'Dial' from panel plugin "
                           "'MissingPanels-1.2.0' because not found | Line: 120"}),
              load(first));
    // Also shows that the placeholders kept their properties, pins and links, since these have to
    // be written again exactly as before.
    EXPECT_EQ(first, written());
}

// Properties a block makes with a count (or a switch) are written after it,
// in the block's order, and come back from the file with their values.
TEST_F(ProjectRoundTripTest, PropertiesMadeByACountComeBackWithTheirValues)
{
    FilterManagerElement* main = project->createFilterManager("Main");
    FilterElement* channels = main->createFilter("Channels", blocks->getFactory("Channels"));
    channels->enable();
    // The order matters. With Channels at 3, Scale#2 exists and takes the value 4; lowering the
    // count to 2 then removes the properties numbered 3 and must leave Scale#2 alone. Label#2 is
    // set last, after the reduction.
    for (const auto& value : {std::make_pair("Kind", "1"), std::make_pair("Value", "text"),
                              std::make_pair("Channels", "3"), std::make_pair("Label#1", "left"),
                              std::make_pair("Scale#2", "4"), std::make_pair("Channels", "2"),
                              std::make_pair("Label#2", "right")})
        channels->setProperty(value.first, value.second);

    const std::string first = written();
    auto line = [](const char* name, const char* value)
    { return std::string("<Property name=\"") + name + "\" value=\"" + value + "\"/>"; };
    // Each search starts where the previous entry was found, so the loop checks the order of the
    // properties and not just their presence.
    std::size_t at = 0;
    // Channels is expected before Value although it was set later: the block's order counts, not
    // the order of the calls. Scale#1 and Tail were never set and appear with the values they
    // start with.
    for (const auto& entry :
         {line("Kind", "1"), line("Channels", "2"), line("Value", "text"), line("Label#1", "left"),
          line("Scale#1", "1"), line("Label#2", "right"), line("Scale#2", "4"), line("Tail", "")})
    {
        const std::size_t found = first.find(entry, at);
        ASSERT_NE(found, std::string::npos) << entry << " after " << at << " in\n" << first;
        at = found;
    }
    // Properties removed by the lower count must not remain in the file.
    EXPECT_EQ(first.find("Label#3"), std::string::npos) << first;

    EXPECT_EQ(QStringList(), load(first));
    FilterElement* loaded = project->getFilterManager("Main")->getFilter("Channels");
    // The loop below goes through the internal filter, so the test stops here if the block did not
    // come back enabled.
    ASSERT_TRUE(loaded->isEnabled());
    const struct
    {
        const char* name;
        const char* value;
    } values[] = {{"Kind", "1"},       {"Value", "text"},    {"Channels", "2"},
                  {"Label#1", "left"}, {"Label#2", "right"}, {"Scale#2", "4"}};
    // Reads the values from the filter itself and not from the element, which shows that they
    // reached the running block.
    for (const auto& value : values)
        EXPECT_EQ(loaded->getInternalFilter()->properties().get(value.name).serialize(),
                  value.value)
            << value.name;
    // One input pin for each channel, following the final count of 2.
    EXPECT_EQ(loaded->getInputPins().size(), 2);
    EXPECT_EQ(first, written());
}

// Files of the current format, written by hand: read and written again,
// nothing changes. Their blocks and panels of absent plug-ins are reported.
TEST_F(ProjectRoundTripTest, CurrentFilesComeBackByteForByte)
{
    // The absent plugins are reported at the line of the plugin list and their factories again at
    // the first use, so the line numbers are tied to the layout of these files.
    const struct
    {
        const char* file;
        QStringList problems;
    } cases[] = {
        {"roundtrip-old-2.3.0.current.flow",
         {"Error: Cannot found the library for block plugin 'ArrayMath-1.0.0' | Line: 23",
          "Error: Cannot found the library for panel plugin 'HtmlPanels-1.0.0' | Line: 23",
          "Warning: Cannot use block factory 'Abs' from block plugin 'ArrayMath-1.0.0' because not "
          "found | Line: 39",
          "Warning: Cannot use panel factory 'Html' from panel plugin 'HtmlPanels-1.0.0' because "
          "not found | Line: 47"}},
        {"roundtrip-old-2.7.0.current.flow",
         {"Error: Cannot found the library for block plugin 'ArrayMath-1.0.0' | Line: 23",
          "Error: Cannot found the library for block plugin 'TypeArray-1.0.0' | Line: 23",
          "Error: Cannot found the library for panel plugin 'ScriptPanels' | Line: 23",
          "Warning: Cannot use block factory 'ArrayMax' from block plugin 'ArrayMath-1.0.0' "
          "because not found | Line: 32",
          "Warning: Cannot use block factory 'Reshape' from block plugin 'TypeArray-1.0.0' because "
          "not found | Line: 36",
          "Warning: Cannot use panel factory 'Script' from panel plugin 'ScriptPanels' because not "
          "found | Line: 51"}},
    };
    for (const auto& c : cases)
    {
        const QString path = roundTripData(c.file);
        EXPECT_EQ(c.problems, load(path)) << c.file;
        // The project is used again for the second file, so this comparison would also reveal
        // elements left over from the first.
        EXPECT_EQ(textOfFile(path), written()) << c.file;
    }
}

// Older files come out in the current format, as written by hand for each.
TEST_F(ProjectRoundTripTest, OlderFilesComeOutInTheCurrentFormat)
{
    // Pairs an older file with its counterpart in the current format. The counterparts are the
    // files of the test above, which shows that they are stable when loaded and written again.
    const struct
    {
        const char* old;
        const char* current;
        QStringList problems;
    } cases[] = {
        {"roundtrip-old-2.3.0.flow",
         "roundtrip-old-2.3.0.current.flow",
         {"Warning: Cannot use block factory 'Abs' from block plugin 'ArrayMath-1.0.0' because not "
          "found | Line: 15",
          "Warning: Cannot use panel factory 'Html' from panel plugin 'HtmlPanels-1.0.0' because "
          "not found | Line: 23"}},
        {"roundtrip-old-2.7.0.flow",
         "roundtrip-old-2.7.0.current.flow",
         {"Warning: Cannot use block factory 'ArrayMax' from block plugin 'ArrayMath-1.0.0' "
          "because not found | Line: 7",
          "Warning: Cannot use block factory 'Reshape' from block plugin 'TypeArray-1.0.0' because "
          "not found | Line: 13",
          "Warning: merging flow 'Main' with previous (already used in project) | Line: 18",
          "Warning: renaming block 'Gain' into 'Gain2' from Main (already used in the project) | "
          "Line: 19",
          "Warning: panel type 'Script' was moved into plugin 'ScriptPanels' | Line: 26",
          "Warning: Cannot use panel factory 'Script' from panel plugin 'ScriptPanels' because not "
          "found | Line: 26",
          // "index" of ArrayMax is no pin any more
          "Error: cannot connect link from block 'Main.Max.' to block 'Main.Max.in' (Not found: "
          "The output pin '' doesn't exist from block 'Main.Max') | Line: 42"}},
    };
    for (const auto& c : cases)
    {
        // In the second file the two flows called 'Main' are merged, so the block 'Gain' of the
        // later one meets an existing name and becomes 'Gain2'. The link from a pin that is gone
        // is reported with an empty pin name.
        EXPECT_EQ(c.problems, load(roundTripData(c.old))) << c.old;
        // Compares with the current-format file and not with the older one that was loaded, so
        // each conversion made on the way has to give the exact text written by hand.
        EXPECT_EQ(textOfFile(roundTripData(c.current)), written()) << c.old;
    }
}

} // namespace
} // namespace Bench
