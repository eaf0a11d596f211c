// Blocks, groups and exported pins read into a real project: renames with
// their warnings, placeholders for absent plug-ins, old names, embeddable
// variants, and pasting into a group.
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectReader.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/Testing/Failure.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestProject.h"

#include "Weft/Core/ComponentVersion.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace Bench
{
namespace
{

// Reads a document from memory and returns the problems as text. They belong to the reader, so a
// reader used twice would also return those of its first read.
QStringList read(ProjectReader& reader, const std::string& document)
{
    std::istringstream input(document);
    reader.read(input);
    return reader.getStringErrors();
}

// Names of the blocks directly in the container, in its own order. Blocks inside its groups are
// not included.
QStringList blockNames(const FilterGroupElementBase* container)
{
    QStringList names;
    for (const FilterElement* block : container->getFilters())
        names << block->getElementName();
    return names;
}

// "<plug-in>/<factory>" of a block.
QString factoryOf(const FilterElement* block)
{
    // The plug-in's element name comes without a version, so a block on Absent-1.0.0 gives
    // "Absent/Gain".
    return block->getFactory()->getPlugin()->getElementName() + "/" +
           block->getFactory()->getElementName();
}

class ProjectReaderBlocksTest : public ::testing::Test
{
protected:
    // The reader keeps working on this project, so the project is declared first: it is built
    // before the reader and destroyed after it.
    Testing::TestProject project{"BenchProjectReaderBlocksTest"};
    ProjectReader reader{&*project};
};

TEST_F(ProjectReaderBlocksTest, ClashingBlocksAreRenamedAndAbsentPluginsReportedOncePerFactory)
{
    // A clashing name gets a number: 'Gain' becomes 'Gain2'. 'Atan2' already ends in a digit, so
    // it becomes 'Atan2#1', which cannot be mistaken for a longer number.
    EXPECT_EQ(
        (QStringList{
            "Warning: Cannot use block factory 'Gain' from block plugin 'Absent-1.0.0' because "
            "not found | Line: 3",
            "Warning: renaming block 'Gain' into 'Gain2' from Main (already used in the "
            "project) | Line: 4",
            "Warning: Cannot use block factory 'Atan2' from block plugin 'Absent-1.0.0' because "
            "not found | Line: 5",
            "Warning: renaming block 'Atan2' into 'Atan2#1' from Main (already used in the "
            "project) | Line: 6",
            "Error: cannot create block 'Stray' (missing parent 'FilterManager' or 'Group' "
            "node) | Line: 9",
        }),
        read(reader, "<Project>\n<FilterManager name=\"Main\">\n"
                     "<Filter type=\"FilterGain\" pluginName=\"Absent\" pluginVersion=\"1.0.0\" "
                     "name=\"Gain\" x=\"10\" y=\"20\"/>\n"
                     "<Filter type=\"FilterGain\" pluginName=\"Absent\" shortName=\"Gain\"/>\n"
                     "<Filter type=\"BlockAtan2\" pluginName=\"Absent\" name=\"Atan2\"/>\n"
                     "<Filter type=\"BlockAtan2\" pluginName=\"Absent\" name=\"Atan2\"/>\n"
                     "<Filter type=\"FilterGain\" pluginName=\"Absent\" name=\"Solo\" x=\"5\"/>\n"
                     "</FilterManager>\n"
                     "<Filter type=\"FilterGain\" pluginName=\"Absent\" name=\"Stray\"/>\n"
                     "</Project>"));
    const FilterManagerElement* flow = project->getFilterManager("Main");
    EXPECT_EQ((QStringList{"Gain", "Gain2", "Atan2", "Atan2#1", "Solo"}), blockNames(flow));
    EXPECT_EQ(QPoint(10, 20), flow->getFilter("Gain")->getPosition());
    // Solo has an x but no y. Half a position is not used, so the block stays at the origin.
    EXPECT_EQ(QPoint(), flow->getFilter("Solo")->getPosition());
    // On a placeholder plug-in and factory, kept for later resolution, not enabled.
    const FilterElement* gain = flow->getFilter("Gain");
    // The factory goes by its short name here, without the "Filter" prefix of the document, while
    // the full name keeps the prefix.
    EXPECT_EQ("Absent/Gain", factoryOf(gain).toStdString());
    EXPECT_EQ("FilterGain", gain->getFactory()->getFullName().toStdString());
    // No library stands behind the placeholder, so there is no running block behind the element
    // either.
    EXPECT_EQ(nullptr, gain->getInternalFilter());
    // Blocks with and without a pluginVersion share a single placeholder plug-in; it is not
    // created again for each of them.
    EXPECT_EQ(1, project->getFilterPlugins().size());
    EXPECT_EQ(6, reader.getAddedElements().size());
}

TEST_F(ProjectReaderBlocksTest, MissingFactoriesCanBeIgnored)
{
    // Silences the report and nothing else: the block is still created on a placeholder, as the
    // last check shows.
    reader.ignoreMissingFactories(true);
    EXPECT_TRUE(read(reader, "<Project><FilterManager name=\"Main\">"
                             "<Filter type=\"FilterGain\" pluginName=\"Absent\" name=\"Gain\"/>"
                             "</FilterManager></Project>")
                    .isEmpty());
    EXPECT_EQ(QStringList{"Gain"}, blockNames(project->getFilterManager("Main")));
}

// One block of the document built below, with the plug-in and factory it must end up on.
struct NameCase
{
    const char* attributes;
    const char* factory; // "<plug-in>/<factory>"
};

// Checks how the names stored in a document are turned into current ones. Some replacements always
// apply, some depend on the plug-in version, and some apply only when an embeddable plug-in has
// the matching factory.
TEST_F(ProjectReaderBlocksTest, OldNamesAndEmbeddableVariants)
{
    // Variants made through the model: their factories, not loaded.
    const Weft::Core::ComponentVersion version("1.0.0");
    // Creating a factory through the model is enough for the reader to find the variant; no
    // library is needed.
    project->createFilterPlugin("TypeArrayEmbeddable", version)->createFactory("BlockColSlice");
    FilterPluginElement* maths = project->createFilterPlugin("ArrayMathEmbeddable", version);
    maths->createFactory("BlockATan2");
    maths->createFactory("BlockAbs");
    // Most of the plug-ins below do not exist in this project, and their reports would hide a real
    // problem.
    reader.ignoreMissingFactories(true);
    const NameCase cases[] = {
        {"pluginName=\"CvxFile\" type=\"FilterRecordCvxFile\"", "SensorFile/RecordSensorFile"},
        {"pluginName=\"CvxFile\" type=\"FilterReplayCvxFile\"", "SensorFile/ReplaySensorFile"},
        {"pluginName=\"KX5130\" pluginVersion=\"1.0.0.3\" type=\"BlockGyrometer\"",
         "KX5130/Gyroscope"},
        {"pluginName=\"KX5130\" pluginVersion=\"1.0.0\" type=\"BlockGyrometerUncal\"",
         "KX5130/GyroscopeUncal"},
        {"pluginName=\"KX5130\" pluginVersion=\"2.0.0\" type=\"BlockGyrometer\"",
         "KX5130/Gyrometer"},
        {"pluginName=\"Flow\" type=\"FilterExportPin\"", "FlowInternal/ExportPin"},
        {"pluginName=\"Flow\" type=\"FilterStringExportPin\"", "FlowInternal/StringExportPin"},
        {"pluginName=\"TypeArray\" type=\"FilterSelectCol\"", "TypeArrayEmbeddable/ColSlice"},
        {"pluginName=\"TypeArray\" type=\"FilterSelectRow\"", "TypeArray/SelectRow"},
        {"pluginName=\"ArrayMath\" type=\"FilterCWiseAbs\"", "ArrayMathEmbeddable/Abs"},
        {"pluginName=\"ArrayMath\" type=\"BlockAtan2\"", "ArrayMathEmbeddable/ATan2"},
        {"pluginName=\"ArrayMath\" type=\"BlockNorm\"", "ArrayMath/Norm"},
        {"pluginName=\"ArrayMathEmbeddable\" type=\"BlockAbs\"", "ArrayMathEmbeddable/Abs"},
    };
    std::string document = "<Project><FilterManager name=\"Main\">";
    // Numbered names, B0, B1 and so on, keep the blocks from clashing and being renamed.
    int index = 0;
    for (const NameCase& c : cases)
        document += "<Filter name=\"B" + std::to_string(index++) + "\" " + c.attributes + "/>";
    read(reader, document + "</FilterManager></Project>");
    EXPECT_TRUE(reader.getErrors().empty());
    const FilterManagerElement* flow = project->getFilterManager("Main");
    // Stops the test on a wrong count, because the loop below pairs cases and blocks by position.
    ASSERT_EQ(int(std::size(cases)), flow->getFilters().size());
    for (int i = 0; i < flow->getFilters().size(); ++i)
        EXPECT_EQ(cases[i].factory, factoryOf(flow->getFilters()[i]).toStdString())
            << cases[i].attributes;
}

// The counterpart of the placeholder tests: here the plug-in is loaded, so the pasted block must
// be live and must use that same plug-in.
TEST(ProjectReaderLoadedBlockTest, BlockOfALoadedPluginIsPastedEnabled)
{
    Testing::PinTestProject pins("BenchProjectReaderBlocksTest");
    ProjectReader reader(pins.project());
    // A snippet has no flow of its own; the current element is where its top-level blocks go.
    reader.setCurrentElement(pins.flow());
    EXPECT_TRUE(read(reader, "<Snippet format=\"3.0.0\">"
                             "<Filter type=\"FilterPinList\" pluginName=\"PinTest\" name=\"P\" "
                             "x=\"1\" y=\"2\"/></Snippet>")
                    .isEmpty());
    const FilterElement* block = pins.flow()->getFilter("P");
    EXPECT_NE(nullptr, block->getInternalFilter());
    EXPECT_EQ(pins.plugin(), block->getFactory()->getPlugin());
    // The list of added elements holds pointers to non-const, hence the cast. It contains the
    // pasted block alone, neither the flow nor the plug-in, which were there before.
    EXPECT_EQ(QList<ElementBase*>{const_cast<FilterElement*>(block)}, reader.getAddedElements());
}

// In the older form, position and name come in a FilterItem inside the block, read after the block
// itself was created. The block starts as 'Other' and is then renamed by its item.
TEST_F(ProjectReaderBlocksTest, OldBlockItemGivesPositionAndName)
{
    reader.ignoreMissingFactories(true);
    EXPECT_EQ((QStringList{
                  "Warning: renaming block 'Gain' in 'Gain2' (already used in the project) | "
                  "Line: 4",
                  "Syntax: Cannot manage 'FilterItem' node outside of 'Filter' node | Line: 6",
              }),
              read(reader, "<Project><FilterManager name=\"Main\">\n"
                           "<Filter type=\"FilterGain\" pluginName=\"Absent\" name=\"Gain\"/>\n"
                           "<Filter type=\"FilterGain\" pluginName=\"Absent\" name=\"Other\">\n"
                           "<FilterItem xPosition=\"3\" yPosition=\"4\" shortName=\"Gain\"/>\n"
                           "</Filter>\n"
                           "<FilterItem xPosition=\"3\" yPosition=\"4\"/>\n"
                           "</FilterManager></Project>"));
    const FilterManagerElement* flow = project->getFilterManager("Main");
    EXPECT_EQ((QStringList{"Gain", "Gain2"}), blockNames(flow));
    EXPECT_EQ(QPoint(3, 4), flow->getFilter("Gain2")->getPosition());
}

// A second 'G' is renamed, a group without an x is refused, and so is one outside a flow. The
// block 'Lost' inside the refused group adds no report of its own.
TEST_F(ProjectReaderBlocksTest, GroupsNeedAPlaceAndAreRenamed)
{
    reader.ignoreMissingFactories(true);
    EXPECT_EQ((QStringList{
                  "Warning: renaming group 'G' into 'G2' from Main (already used in the project) | "
                  "Line: 3",
                  "Syntax: missing 'x' attribute from 'Group' node | Line: 4",
                  "Syntax: Cannot create the group 'Out' outside of a block manager or a group | "
                  "Line: 6",
              }),
              read(reader, "<Project><FilterManager name=\"Main\">\n"
                           "<Group name=\"G\" x=\"1\" y=\"2\"/>\n"
                           "<Group name=\"G\" x=\"3\" y=\"4\"><Filter type=\"FilterGain\" "
                           "pluginName=\"Absent\" name=\"In\"/>"
                           "</Group>\n"
                           "<Group name=\"NoX\" y=\"4\"><Filter type=\"FilterGain\" "
                           "pluginName=\"Absent\" name=\"Lost\"/>\n"
                           "</Group></FilterManager>\n"
                           "<Group name=\"Out\" x=\"1\" y=\"1\"/></Project>"));
    const FilterManagerElement* flow = project->getFilterManager("Main");
    // Stops here when the count is wrong. Two groups remain, 'G' and 'G2'; the refused ones left
    // nothing.
    ASSERT_EQ(2, flow->getGroups().size());
    const FilterGroupElement* renamed = flow->getGroup("G2");
    EXPECT_EQ(QPoint(3, 4), renamed->getPosition());
    // The content follows the renamed group and does not land in the first 'G', whose name it
    // asked for.
    EXPECT_EQ(QStringList{"In"}, blockNames(renamed));
    // The blocks 'In' and 'Lost' did not fall through to the flow: a refused group takes its
    // content with it.
    EXPECT_TRUE(blockNames(flow).isEmpty());
}

// An embeddable group inside another is refused by the model. The reader turns that refusal into
// an error with the line, and the outer group is kept.
TEST_F(ProjectReaderBlocksTest, CustomSensorFlowsAreNeverNested)
{
    const QStringList problems = read(reader, "<Project><FilterManager name=\"Main\">\n"
                                              "<EmbeddableGroup name=\"E\" x=\"1\" y=\"2\">\n"
                                              "<EmbeddableGroup name=\"Inner\" x=\"0\" y=\"0\"/>\n"
                                              "</EmbeddableGroup></FilterManager></Project>");
    FilterGroupElement* outer = project->getFilterManager("Main")->getGroup("E");
    EXPECT_EQ(ElementType::EmbeddableGroup, outer->getType());
    EXPECT_EQ(QPoint(1, 2), outer->getPosition());
    // Has to be checked before the direct call below, so that it speaks for the reader alone.
    EXPECT_TRUE(outer->getGroups().isEmpty());
    // The model is asked for the same nested group directly, and its message becomes part of the
    // expected text. The test thus holds even if the model's wording changes.
    const std::string refusal =
        Testing::failureOf<Poco::Exception>([&] { outer->createEmbeddableGroup("Inner"); });
    EXPECT_EQ(QStringList{"Error: cannot create custom sensor flow Inner in Main.E (" +
                          QString::fromStdString(refusal) + ") | Line: 3"},
              problems);
}

// An exported pin may name no source at all, as 'Free' does, and is then created unbound.
// Otherwise it needs a pin together with either a block or a group: a pin alone, a block alone, or
// both kinds of source are refused. Outside a group nothing can be exported.
TEST_F(ProjectReaderBlocksTest, ExportedPins)
{
    reader.ignoreMissingFactories(true);
    EXPECT_EQ(
        (QStringList{
            "Syntax: missing some attributes | Line: 4",
            "Syntax: missing some attributes | Line: 5",
            "Syntax: Only one attribute among 'filter' or 'group' is required in 'ExportOutput' "
            "node | Line: 6",
            "Syntax: cannot export the output pin Stray outside of a group | Line: 8",
            "Syntax: cannot export the input pin Stray outside of a group | Line: 9",
        }),
        read(reader, "<Project><FilterManager name=\"Main\">\n"
                     "<Group name=\"G\" x=\"0\" y=\"0\">\n"
                     "<ExportOutput name=\"Free\" x=\"5\" y=\"6\"/>\n"
                     "<ExportOutput name=\"NoSource\" x=\"0\" y=\"0\" pin=\"out\"/>\n"
                     "<ExportInput name=\"NoPin\" x=\"0\" y=\"0\" filter=\"Gain\"/>\n"
                     "<ExportOutput name=\"Both\" x=\"0\" y=\"0\" filter=\"A\" group=\"B\" "
                     "pin=\"out\"/>\n"
                     "</Group>\n"
                     "<ExportOutput name=\"Stray\" x=\"0\" y=\"0\"/>\n"
                     "<ExportInput name=\"Stray\" x=\"0\" y=\"0\"/>\n"
                     "</FilterManager></Project>"));
    const FilterGroupElement* group = project->getFilterManager("Main")->getGroup("G");
    // Of the three outputs in the group just 'Free' exists; the refused ones did not leave
    // half-made pins.
    ASSERT_EQ(1, group->getOutputPins().size());
    const ExportOutputPinElement* free = group->getOutputPin("Free");
    EXPECT_EQ(QPoint(5, 6), free->getPosition());
    // An unbound pin gives null here, so callers have to check the result before using it.
    EXPECT_EQ(nullptr, free->tryGetExportedPin());
}

// The group already has a block 'Gain' when a snippet with another 'Gain' is pasted into it.
// References inside the snippet must follow the renamed block, not the one that kept the name.
TEST(ProjectReaderExportTest, PastedExportedPinBindsThePastedBlockNotItsNamesake)
{
    Testing::PinTestProject pins("BenchProjectReaderBlocksTest");
    ProjectReader reader(pins.project());
    // The same block text is used three times: once to fill the group, once at the top of the
    // snippet and once in its inner group.
    const std::string block =
        "<Filter type=\"FilterPinList\" pluginName=\"PinTest\" name=\"Gain\"/>";
    reader.setCurrentElement(pins.flow());
    EXPECT_TRUE(read(reader, "<Snippet format=\"3.0.0\"><Group name=\"G\" x=\"0\" y=\"0\">" +
                                 block + "</Group></Snippet>")
                    .isEmpty());
    FilterGroupElement* group = pins.flow()->getGroup("G");

    // A second reader starts with an empty error list and has the group as its target, where the
    // first had the flow.
    ProjectReader paste(pins.project());
    paste.setCurrentElement(group);
    // The pasted 'Gain' becomes 'Gain2' beside the existing one, while the one in 'H' keeps its
    // name, because names need to differ just within one container. The pin 'ghost' names a block
    // that is not there and is the sole export that fails.
    EXPECT_EQ((QStringList{"Warning: renaming block 'Gain' into 'Gain2' from Main.G (already used "
                           "in the project) | Line: 1",
                           "Error: Cannot create the export output pin ghost for the group Main.G "
                           "(The block 'None' doesn't exist from group 'Main.G') | Line: 1"}),
              read(paste, "<Snippet format=\"3.0.0\">" + block +
                              "<ExportOutput name=\"o\" x=\"0\" y=\"0\" filter=\"Gain\" "
                              "pin=\"out\"/>"
                              "<ExportInput name=\"i\" x=\"0\" y=\"0\" filter=\"Gain\" "
                              "pin=\"in\"/>"
                              "<Group name=\"H\" x=\"0\" y=\"0\">" +
                              block +
                              "<ExportOutput name=\"ho\" x=\"0\" y=\"0\" filter=\"Gain\" "
                              "pin=\"out\"/></Group>"
                              "<ExportOutput name=\"nested\" x=\"0\" y=\"0\" group=\"H\" "
                              "pin=\"ho\"/>"
                              "<ExportOutput name=\"ghost\" x=\"0\" y=\"0\" filter=\"None\" "
                              "pin=\"out\"/>"
                              "</Snippet>"));
    const FilterElement* pasted = group->getFilter("Gain2");
    // Compares the pins themselves, not their names: the old 'Gain' has an "out" pin too, and
    // binding to that one would be wrong.
    EXPECT_EQ(pasted->getOutputPin("out"), group->getOutputPin("o")->tryGetExportedPin());
    EXPECT_EQ(pasted->getInputPin("in"), group->getInputPin("i")->tryGetExportedPin());
    // An export can be chained: 'nested' is bound to the exported pin of the inner group, not to
    // the block pin behind it.
    EXPECT_EQ(group->getGroup("H")->getOutputPin("ho"),
              group->getOutputPin("nested")->tryGetExportedPin());
}

// A shared pin without a name is called after its block or group and its pin, as in "G:o". An
// empty name counts as none.
TEST(ProjectReaderSharedPinTest, SharedPinsAreNamedAfterTheirPinUnlessNamed)
{
    Testing::PinTestProject pins("BenchProjectReaderBlocksTest");
    ProjectReader reader(pins.project());
    reader.setCurrentElement(pins.flow());
    // Ends inside the name attribute, so each use adds the name and the closing quote.
    const std::string block = "<Filter type=\"FilterPinList\" pluginName=\"PinTest\" name=\"";
    // The refusal for 'Nope' is taken from the model itself. The block exists neither before nor
    // after the read, so it does not matter which argument is evaluated first.
    EXPECT_EQ(
        (QStringList{
            "Error: cannot share the pin 'Main.Nope.out' for slides (" +
                QString::fromStdString(
                    Testing::failureOf<Poco::Exception>([&] { pins.flow()->getFilter("Nope"); })) +
                ") | Line: 6",
            "Syntax: Only one attribute among 'filter' or 'group' is required in 'SharedPin' "
            "node | Line: 7",
        }),
        read(reader, "<Snippet format=\"3.0.0\">\n" + block + "Acc\"/>" + block + "B\"/>\n" +
                         "<Group name=\"G\" x=\"0\" y=\"0\">" + block +
                         "In\"/><ExportOutput name=\"o\" x=\"0\" y=\"0\" filter=\"In\" "
                         "pin=\"out\"/></Group>\n"
                         "<SharedPin filterManager=\"Main\" filter=\"B\" pin=\"out\" "
                         "name=\"Acc:out\"/>\n"
                         "<SharedPin filterManager=\"Main\" filter=\"Acc\" pin=\"out\"/>\n"
                         "<SharedPin filterManager=\"Main\" filter=\"Nope\" pin=\"out\"/>\n"
                         "<SharedPin filterManager=\"Main\" pin=\"out\"/>\n"
                         "<SharedPin filterManager=\"Main\" group=\"G\" pin=\"o\" name=\"\"/>\n"
                         "</Snippet>"));
    QStringList names;
    for (const SharedOutputPinElement* shared : pins.project()->getSharedPins())
        names << shared->getElementName();
    EXPECT_EQ((QStringList{"Acc:out", "Acc:out2", "G:o"}), names);
    // Looks the pin up both ways, which shows that "Acc:out2" really stands for the pin of 'Acc'
    // and not for that of 'B'.
    EXPECT_EQ(pins.project()->getSharedPin(pins.flow()->getFilter("Acc")->getOutputPin("out")),
              pins.project()->getSharedPin("Acc:out2"));
}

TEST_F(ProjectReaderBlocksTest, PluginListProblemsCarryTheLineOfItsEnd)
{
    EXPECT_EQ((QStringList{
                  "Error: The 'name' attribute of 'Plugin' tag can't be empty | Line: 5",
                  "Error: Cannot manage this kind of plugin type 'Weird' | Line: 5",
              }),
              read(reader, "<Project>\n<Plugins>\n<Plugin name=\"\"/>\n"
                           "<Plugin name=\"X\" version=\"1.0.0\" type=\"Weird\"/>\n"
                           "</Plugins>\n<Plugins>\n</Plugins>\n</Project>"));
}

} // namespace
} // namespace Bench
