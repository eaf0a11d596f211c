// The composite sub-flow block and the export-pin blocks, with sub-flow files
// written into a temporary folder and read into the running flow manager.
#include "TestBlocks.h"

#include "BlockTest/BlockHarness.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

namespace FlowBlocksTest
{
namespace
{

using Weft::Core::Filter;
using Weft::Core::FilterManager;
using Weft::Core::FlowManager;
using Blocks = std::vector<std::pair<std::string, std::string>>; // name, type

constexpr Weft::Core::FactoryResolver::VersionPolicy Exact = Weft::Core::FactoryResolver::Exact;

// A flow-file element for a block of the plug-in under test.
std::string block(const std::string& name, const std::string& type,
                  const std::string& properties = "")
{
    return "<Filter name=\"" + name + "\" type=\"" + type +
           "\" pluginName=\"FlowInternal\" pluginVersion=\"1.1.4\">" + properties + "</Filter>";
}

std::string property(const std::string& name, const std::string& value)
{
    return "<Property name=\"" + name + "\" value=\"" + value + "\"/>";
}

std::string manager(const std::string& name, const std::string& blocks)
{
    return "<FilterManager name=\"" + name + "\" minPeriod=\"5\">" + blocks + "</FilterManager>";
}

std::string link(const std::string& outManager, const std::string& outFilter,
                 const std::string& outPin, const std::string& inManager,
                 const std::string& inFilter, const std::string& inPin)
{
    return "<Link outManager=\"" + outManager + "\" outFilter=\"" + outFilter + "\" outPin=\"" +
           outPin + "\" inManager=\"" + inManager + "\" inFilter=\"" + inFilter + "\" inPin=\"" +
           inPin + "\" synchronous=\"true\"/>";
}

std::string flowFile(const std::string& managers, const std::string& links = "")
{
    return "<FlowManager version=\"0.10.0\">" + managers + "<Links>" + links +
           "</Links></FlowManager>";
}

// A composite named Sub in the flow Main, and a folder for the sub-flow files.
class CompositeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Poco::File(folder).createDirectories();
        main = &flows().createFilterManager("Main");
        sub = &main->createFilter("Sub", "FilterComposite", "FlowInternal", "1.1.4", Exact);
    }
    void TearDown() override { Poco::File(folder).remove(true); }

    FlowManager& flows() { return harness.getFlowManager(); }

    std::string write(const std::string& name, const std::string& content)
    {
        const std::string path = folder + "/" + name;
        Poco::FileOutputStream(path) << content;
        return path;
    }

    void set(Filter& filter, const std::string& name, const std::string& value)
    {
        filter.properties().get(name).deSerialize(value);
    }
    std::string get(const Filter& filter, const std::string& name)
    {
        return filter.properties().get(name).serialize();
    }
    void load(const std::string& content)
    {
        set(*sub, "Path", write("sub.core", content));
        set(*sub, "Loaded", "1");
    }

    bool has(const std::string& flow, const std::string& name)
    {
        return flows().hasFilterManager(flow) && flows().getFilterManager(flow).hasFilter(name);
    }
    std::vector<std::string> inputs(const Filter& filter)
    {
        std::vector<std::string> names;
        for (const auto& pin : filter.getInputPins())
            names.push_back(pin.first);
        return names;
    }
    std::vector<std::string> outputs(const Filter& filter)
    {
        std::vector<std::string> names;
        for (const auto& pin : filter.getOutputPins())
            names.push_back(pin.first);
        return names;
    }

    BlockTest::BlockHarness harness{"WeftPluginFlowInternal-1.1.4"};
    const std::string folder = Poco::TemporaryFile::tempName();
    FilterManager* main = nullptr;
    Filter* sub = nullptr;
};

// Where the blocks of a sub-flow go under the import settings.
TEST_F(CompositeTest, ImportSettings)
{
    struct Row
    {
        std::string name;
        std::vector<std::string> existingFlows;
        Blocks existingInMain;
        std::vector<std::pair<std::string, std::string>> settings;
        std::string file;
        std::vector<std::pair<std::string, std::string>> present; // flow, block
        std::vector<std::string> absentFlows;
    };
    const std::string gain = block("Gain", "FilterIdentity");
    const std::vector<Row> rows{
        {"defaults", {}, {}, {}, flowFile(manager("Main", gain)), {{"Main", "SubGain"}}, {}},
        {"defaults_renamed_block",
         {},
         {{"SubGain", "FilterIdentity"}},
         {},
         flowFile(manager("Main", gain)),
         {{"Main", "SubGain0"}},
         {}},
        {"rename_flow",
         {"A", "A0"},
         {},
         {{"ImportMode", "1"}},
         flowFile(manager("A", gain)),
         {{"A1", "SubGain"}},
         {}},
        {"merge_managers_renamed",
         {},
         {},
         {{"ImportMode", "1"}, {"MergeManagers", "Other"}},
         flowFile(manager("Other", gain)),
         {{"Main0", "SubGain"}},
         {"Other"}},
        {"merge_managers_error",
         {},
         {},
         {{"ImportMode", "0"}, {"MergeManagers", "Other"}, {"ThrowErrors", "0"}},
         flowFile(manager("Other", gain)),
         {},
         {"Other", "Main0"}},
        {"exclude_under_merge_all",
         {},
         {},
         {{"ExcludeManagers", "Other"}},
         flowFile(manager("Other", gain)),
         {{"Main", "SubGain"}},
         {"Other"}},
        {"exclude_under_merge_if_exists",
         {},
         {},
         {{"ImportMode", "2"}, {"ExcludeManagers", "Other"}},
         flowFile(manager("Other", gain)),
         {},
         {"Other"}},
        {"error_if_exists_goes_on",
         {},
         {},
         {{"ImportMode", "0"}, {"ThrowErrors", "0"}},
         flowFile(manager("Main", gain) + manager("B", gain)),
         {{"B", "SubGain"}},
         {}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        for (const std::string& flow : row.existingFlows)
            flows().createFilterManager(flow);
        for (const auto& existing : row.existingInMain)
            main->createFilter(existing.first, existing.second, "FlowInternal", "1.1.4", Exact);
        for (const auto& setting : row.settings)
            set(*sub, setting.first, setting.second);
        load(row.file);
        EXPECT_EQ(get(*sub, "Loaded"), "1");
        for (const auto& present : row.present)
            EXPECT_TRUE(has(present.first, present.second))
                << present.first << "/" << present.second;
        for (const std::string& absent : row.absentFlows)
            EXPECT_FALSE(flows().hasFilterManager(absent)) << absent;
        BlockTest::expectFailure([&] { set(*sub, "ImportMode", "5"); }, "No permission",
                                 "Property 'ImportMode' is not writable");

        set(*sub, "Loaded", "0");
        for (const auto& present : row.present)
        {
            EXPECT_FALSE(has(present.first, present.second));
            if (present.first != "Main")
                EXPECT_FALSE(flows().hasFilterManager(present.first)) << present.first;
        }
        // Back to the defaults for the next row.
        for (const std::string& flow : row.existingFlows)
            flows().destroyFilterManager(flow);
        for (const auto& existing : row.existingInMain)
            main->destroyFilter(existing.first);
        set(*sub, "ImportMode", "5");
        set(*sub, "MergeManagers", "");
        set(*sub, "ExcludeManagers", "");
        set(*sub, "ThrowErrors", "1");
    }
}

TEST_F(CompositeTest, CollectedErrorsFailTheLoadAndLeaveNothing)
{
    set(*sub, "ImportMode", "0");
    try
    {
        load(flowFile(manager("B", block("Gain", "FilterIdentity")) +
                      manager("Main", block("Gain", "FilterIdentity"))));
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(e.message().find("A FilterManager named 'Main' already exists"),
                  std::string::npos);
        EXPECT_NE(e.message().find(" | Line: "), std::string::npos);
        EXPECT_EQ(e.message().back(), '\n');
    }
    EXPECT_EQ(get(*sub, "Loaded"), "0");
    EXPECT_FALSE(flows().hasFilterManager("B"));
    EXPECT_EQ(get(*sub, "ImportMode"), "0");
    set(*sub, "ImportMode", "1"); // writable again
}

TEST_F(CompositeTest, AReaderFailureLeavesNothingBehind)
{
    EXPECT_ANY_THROW(load("<FlowManager version=\"0.10.0\">" +
                          manager("Main", block("Gain", "FilterIdentity")) + "<Broken"));
    EXPECT_EQ(get(*sub, "Loaded"), "0");
    EXPECT_FALSE(has("Main", "SubGain"));
}

TEST_F(CompositeTest, AUsersBlockKeepsItsCreatedFlowAlive)
{
    set(*sub, "ImportMode", "1");
    load(flowFile(manager("A", block("Gain", "FilterIdentity"))));
    flows().getFilterManager("A").createFilter("mine", "FilterIdentity", "FlowInternal", "1.1.4",
                                               Exact);
    set(*sub, "Loaded", "0");
    EXPECT_FALSE(has("A", "SubGain"));
    EXPECT_TRUE(has("A", "mine"));
}

TEST_F(CompositeTest, EmptyPathLoadsNothingAndLoadingTwiceChangesNothing)
{
    set(*sub, "Loaded", "1");
    EXPECT_TRUE(inputs(*sub).empty());
    BlockTest::expectFailure([&] { set(*sub, "MergeManagers", "A"); }, "No permission",
                             "Property 'MergeManagers' is not writable");
    set(*sub, "Loaded", "0");

    load(flowFile(manager("Main", block("In", "FilterExportPin"))));
    set(*sub, "Loaded", "1");
    EXPECT_TRUE(has("Main", "SubIn"));
    EXPECT_FALSE(has("Main", "SubIn0"));
    EXPECT_EQ(inputs(*sub), std::vector<std::string>{"exportedInput"});
}

TEST_F(CompositeTest, ExportsTheUnlinkedPinsOfItsExportBlocks)
{
    load(flowFile(manager("Main", block("In", "FilterExportPin") + block("Gain", "FilterIdentity")),
                  link("Main", "In", "exportedOutput", "Main", "Gain", "in")));
    EXPECT_EQ(inputs(*sub), std::vector<std::string>{"exportedInput"});
    EXPECT_TRUE(outputs(*sub).empty());
    EXPECT_FALSE(flows().getFilterManager("Main").getFilter("SubIn").getIsSerializable());
}

TEST_F(CompositeTest, TwoExportBlocksOfOneNameFailCleanly)
{
    BlockTest::expectFailure(
        [&] {
            load(flowFile(
                manager("Main", block("A", "FilterExportPin") + block("B", "FilterExportPin"))));
        },
        "Exists", "Exported input pin 'exportedInput' is already used!");
    EXPECT_EQ(get(*sub, "Loaded"), "0");
    EXPECT_TRUE(inputs(*sub).empty());
    EXPECT_TRUE(outputs(*sub).empty());
    EXPECT_FALSE(has("Main", "SubA"));
    EXPECT_FALSE(has("Main", "SubB"));
}

TEST_F(CompositeTest, PairExportBlocksGiveSeveralPins)
{
    load(flowFile(manager(
        "Main", block("A", "FilterMatrixStringExportPin", property("PinsName", "left")) +
                    block("B", "FilterMatrixStringExportPin", property("PinsName", "right")))));
    EXPECT_EQ(inputs(*sub), (std::vector<std::string>{"left", "right"}));
    EXPECT_EQ(outputs(*sub), (std::vector<std::string>{"left", "right"}));
}

TEST_F(CompositeTest, ValuesCrossTheSubFlowWithTheirStamps)
{
    Source<CvxMatrixXd> source("source");
    Sink<CvxMatrixXd> sink("sink");
    load(flowFile(manager("Main", block("Pass", "FilterExportPin"))));
    main->injectFilter(source);
    main->injectFilter(sink);
    source.out.addTarget(sub->getInputPin("exportedInput"));
    sub->getOutputPin("exportedOutput").addTarget(sink.in);
    source.queue(BlockTest::matrix(1, 2, {1, 2}), 3.5);
    source.queue(BlockTest::matrix(0, 0, {}), 4.5);
    main->setMinPeriod(1);
    main->start();
    const bool arrived = eventually([&] { return sink.samples().size() == 2; });
    main->stop();
    main->extractFilter(source);
    main->extractFilter(sink);
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(BlockTest::matricesMatch(BlockTest::matrix(1, 2, {1, 2}), sink.samples()[0].value));
    EXPECT_EQ(sink.samples()[0].time, 3.5);
    EXPECT_EQ(sink.samples()[1].value.size(), 0);
    EXPECT_EQ(sink.samples()[1].time, 4.5);
}

std::string readText(const std::string& path)
{
    Poco::FileInputStream input(path);
    std::string text;
    Poco::StreamCopier::copyToString(input, text);
    return text;
}

TEST_F(CompositeTest, AFlowFileHoldsTheCompositeAndReadsBackLinked)
{
    Filter& src = main->createFilter("src", "FilterIdentity", "FlowInternal", "1.1.4", Exact);
    Filter& dst = main->createFilter("dst", "FilterIdentity", "FlowInternal", "1.1.4", Exact);
    load(flowFile(manager("Main", block("Pass", "FilterExportPin"))));
    src.getOutputPin("out").addTarget(sub->getInputPin("exportedInput"));
    sub->getOutputPin("exportedOutput").addTarget(dst.getInputPin("in"));

    const std::string path = folder + "/outer.core";
    Weft::Core::FlowManagerWriter writer(flows());
    writer.addIgnoredManager(harness.getFlow().getName());
    writer.write(path);
    const std::string text = readText(path);
    EXPECT_EQ(text.find("SubPass"), std::string::npos);
    EXPECT_NE(text.find(link("Main", "src", "out", "Main", "Sub", "exportedInput")),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(link("Main", "Sub", "exportedOutput", "Main", "dst", "in")),
              std::string::npos)
        << text;

    flows().destroyFilterManager("Main");
    EXPECT_FALSE(flows().hasFilterManager("Main"));
    Weft::Core::FlowManagerReader reader(flows());
    reader.read(path);
    EXPECT_TRUE(reader.getErrors().empty()) << reader.getErrors().front();
    FilterManager& readBack = flows().getFilterManager("Main");
    EXPECT_TRUE(readBack.hasFilter("SubPass"));
    EXPECT_TRUE(readBack.getFilter("dst").getInputPin("in").isAttached());
    EXPECT_TRUE(readBack.getFilter("SubPass").getInputPin("exportedInput").isAttached());
}

TEST_F(CompositeTest, ReloadKeepsTheLinksOfPinsThatStay)
{
    Filter& dst = main->createFilter("dst", "FilterIdentity", "FlowInternal", "1.1.4", Exact);
    load(flowFile(manager("Main", block("Pass", "FilterExportPin"))));
    sub->getOutputPin("exportedOutput").addTarget(dst.getInputPin("in"));
    write("sub.core", flowFile(manager("Main", block("Pass", "FilterExportPin") +
                                                   block("Extra", "FilterIdentity"))));
    static_cast<const Weft::Core::CommandProperty&>(sub->properties().get("Reload")).execute();
    EXPECT_TRUE(has("Main", "SubExtra"));
    EXPECT_TRUE(dst.getInputPin("in").isAttached());
    EXPECT_EQ(dst.getInputPin("in").getSource(), &sub->getOutputPin("exportedOutput"));

    set(*sub, "Loaded", "0");
    static_cast<const Weft::Core::CommandProperty&>(sub->properties().get("Reload")).execute();
    EXPECT_EQ(get(*sub, "Loaded"), "1");
    EXPECT_TRUE(has("Main", "SubPass"));
}

TEST_F(CompositeTest, MustBeInAFlowAndExpandsThePath)
{
    Filter& loose = flows().getFilterFactory().createInstance("Loose", "FilterComposite",
                                                              "FlowInternal", "1.1.4", Exact);
    set(loose, "Path", write("sub.core", flowFile(manager("Main", ""))));
    BlockTest::expectFailure([&] { set(loose, "Loaded", "1"); }, "Logic exception",
                             "Composite filter 'Loose' must be injected first!");
    flows().getFilterFactory().destroyInstance(&loose);

    write("sub.core", flowFile(manager("Main", block("Gain", "FilterIdentity"))));
    set(*sub, "Path", "${QB_COMPOSITE_TEST_UNSET|" + folder + "}/sub.core");
    set(*sub, "Loaded", "1");
    EXPECT_TRUE(has("Main", "SubGain"));
}

TEST_F(CompositeTest, ASubFlowThatLoadsItselfIsRefused)
{
    const std::string path = folder + "/sub.core";
    set(*sub, "Path",
        write("sub.core",
              flowFile(manager("Main", block("Inner", "FilterComposite",
                                             property("Path", path) + property("Loaded", "1"))))));
    try
    {
        set(*sub, "Loaded", "1");
        ADD_FAILURE() << "no exception";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_NE(e.message().find("Composite filter 'SubInner' cannot load '" + path +
                                   "': it is already being loaded"),
                  std::string::npos)
            << e.message();
    }
    EXPECT_FALSE(has("Main", "SubInner"));
}

TEST_F(CompositeTest, ADestroyedExportBlockLeavesNoPinBehind)
{
    Filter& dst = main->createFilter("dst", "FilterIdentity", "FlowInternal", "1.1.4", Exact);
    load(flowFile(manager("Main", block("Pass", "FilterExportPin"))));
    sub->getOutputPin("exportedOutput").addTarget(dst.getInputPin("in"));
    main->destroyFilter("SubPass");
    EXPECT_TRUE(inputs(*sub).empty());
    EXPECT_TRUE(outputs(*sub).empty());
    EXPECT_THROW(sub->getOutputPin("exportedOutput"), Poco::NotFoundException);
    EXPECT_FALSE(dst.getInputPin("in").isAttached());
    Weft::Core::FlowManagerWriter(flows()).write(folder + "/outer.core");
    EXPECT_EQ(readText(folder + "/outer.core").find("exported"), std::string::npos);
}

TEST_F(CompositeTest, ARenamedPairExportBlockTakesItsPinsBack)
{
    load(flowFile(
        manager("Main", block("A", "FilterMatrixStringExportPin", property("PinsName", "left")))));
    ASSERT_EQ(inputs(*sub), std::vector<std::string>{"left"});
    set(main->getFilter("SubA"), "PinsName", "right");
    EXPECT_TRUE(inputs(*sub).empty());
    EXPECT_TRUE(outputs(*sub).empty());
    set(*sub, "Loaded", "0");
    EXPECT_FALSE(has("Main", "SubA"));
}

// Each export block passes values on with their stamps, a pass at a time.
TEST_F(CompositeTest, ExportBlocksPassValuesOn)
{
    using Pair = std::pair<CvxMatrixXd, std::string>;
    Source<std::string> texts("texts");
    Source<Pair> pairs("pairs");
    Sink<std::string> textSink("textSink");
    Sink<Pair> pairSink("pairSink");
    for (Filter* injected : std::vector<Filter*>{&texts, &pairs, &textSink, &pairSink})
        main->injectFilter(*injected);
    Filter& text = main->createFilter("T", "FilterStringExportPin", "FlowInternal", "1.1.4", Exact);
    Filter& pair =
        main->createFilter("P", "FilterMatrixStringExportPin", "FlowInternal", "1.1.4", Exact);
    texts.out.addTarget(text.getInputPin("exportedInput"));
    text.getOutputPin("exportedOutput").addTarget(textSink.in);
    pairs.out.addTarget(pair.getInputPin("P"));
    pair.getOutputPin("P").addTarget(pairSink.in);

    texts.queue("", 1.5);
    texts.queue(std::string("a\0b", 3), 2.5);
    pairs.queue({BlockTest::matrix(1, 2, {1, 2}), "x"}, 3.5);
    main->processOne();
    main->processOne();
    main->processOne();
    for (Filter* injected : std::vector<Filter*>{&texts, &pairs, &textSink, &pairSink})
        main->extractFilter(*injected);

    const auto textSamples = textSink.samples();
    ASSERT_EQ(textSamples.size(), 2u);
    EXPECT_EQ(textSamples[0].value, "");
    EXPECT_EQ(textSamples[0].time, 1.5);
    EXPECT_EQ(textSamples[1].value, std::string("a\0b", 3));
    const auto pairSamples = pairSink.samples();
    ASSERT_EQ(pairSamples.size(), 1u);
    EXPECT_TRUE(
        BlockTest::matricesMatch(BlockTest::matrix(1, 2, {1, 2}), pairSamples[0].value.first));
    EXPECT_EQ(pairSamples[0].value.second, "x");
    EXPECT_EQ(pairSamples[0].time, 3.5);
}

// The pair export block on its own.
TEST_F(CompositeTest, PairExportPinNames)
{
    Filter& e =
        main->createFilter("E", "FilterMatrixStringExportPin", "FlowInternal", "1.1.4", Exact);
    EXPECT_EQ(inputs(e), std::vector<std::string>{"E"});
    EXPECT_EQ(outputs(e), std::vector<std::string>{"E"});
    EXPECT_EQ(get(e, "Blocking"), "1");
    BlockTest::expectFailure([&] { set(e, "PinsName", ""); }, "Bad data format",
                             "New pins name can't be empty.");
    EXPECT_EQ(get(e, "PinsName"), "E");

    Filter& other =
        main->createFilter("O", "FilterMatrixStringExportPin", "FlowInternal", "1.1.4", Exact);
    other.getOutputPin("O").addTarget(e.getInputPin("E"));
    set(e, "PinsName", "E");
    EXPECT_FALSE(e.getInputPin("E").isAttached());

    const auto autoRename = [](Filter& filter)
    {
        static_cast<const Weft::Core::CommandProperty&>(filter.properties().get("AutoRename"))
            .execute();
    };
    autoRename(e);
    EXPECT_EQ(get(e, "PinsName"), "MainE");

    FilterManager& g = flows().createFilterManager("G");
    Filter& b = g.createFilter("B", "FilterMatrixStringExportPin", "FlowInternal", "1.1.4", Exact);
    set(b, "PinsName", "P");
    b.getOutputPin("P").addTarget(e.getInputPin("MainE"));
    autoRename(e);
    EXPECT_EQ(get(e, "PinsName"), "GBP");
    EXPECT_FALSE(e.getInputPin("GBP").isAttached());

    Filter& loose = flows().getFilterFactory().createInstance("L", "FilterMatrixStringExportPin",
                                                              "FlowInternal", "1.1.4", Exact);
    BlockTest::expectFailure([&] { autoRename(loose); }, "Illegal state",
                             "Cannot rename the pins of 'L': the block is in no flow");
    flows().getFilterFactory().destroyInstance(&loose);
}

} // namespace
} // namespace FlowBlocksTest
