// The plug-in modules of the flow, conversion and text family, each loaded by
// path like a real one: what they say about themselves and what they register.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginLibrary.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"

#include <gtest/gtest.h>

namespace
{

using Weft::Core::ComponentVersion;
using Weft::Core::FactoryResolver;
using Weft::Core::FlowManager;
using Types = std::vector<std::string>;

// Compares each plug-in module with a fixed table of what it should say about itself and which
// block types it should register. The tests walk through the whole table and load every module
// anew by the file name that fileOf builds. Two views are checked against the table: the type list
// in the plug-in's metadata, which shows the order, and the filter factory, which shows what can
// be created. The last two tests start and stop a module by hand to see that both views and the
// count of installed plug-ins follow.
struct Module
{
    // Library name without the version, which fileOf appends.
    std::string file;
    std::string name;
    std::string version;
    // Compared as plain text, so it is written just as the module reports it; the formats differ,
    // as in "Thu 05/04/2017" and "24/08/2016".
    std::string buildDate;
    Types types; // registration order
};

// The expected values for all the tests here. The type lists are compared element by element, so
// adding, removing or moving a registration in a module needs the same change in its row.
const std::vector<Module>& modules()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid.
    static const std::vector<Module> all{
        {"WeftPluginFlow",
         "Flow",
         "1.1.4",
         "Thu 05/04/2017",
         {"FilterAccumulator", "FilterCounter", "FilterDemux", "FilterEnable", "FilterGapFilling",
          "FilterGetTimestamp", "FilterIsComing", "FilterMux", "FilterOnce", "FilterOneShot"}},
        {"WeftPluginFlowInternal",
         "FlowInternal",
         "1.1.4",
         "Thu 05/04/2017",
         {"FilterAny",
          "FilterAutoStop",
          "FilterBypass",
          "FilterComposite",
          "FilterCursorAccumulator",
          "FilterDebug",
          "FilterExportPin",
          "FilterIdentity",
          "FilterMatrixStringExportPin",
          "FilterRecordInMemory",
          "FilterRemember",
          "FilterGetWhen",
          "FilterSetWhen",
          "FilterStringAny",
          "FilterSynchronizer",
          "FilterTimeout",
          "FilterTimeSequencer",
          "FilterTimeShifting",
          "FilterTimestamp",
          "FilterTimeTrigger",
          "FilterTriggeredData",
          "FilterUserTrigger",
          "FilterStringExportPin",
          "FilterDelay",
          "FilterReemit"}},
        {"WeftPluginFlowEmbeddable",
         "FlowEmbeddable",
         "1.1.4",
         "Thu 05/04/2017",
         {"BlockIf", "BlockElse", "BlockJoin", "BlockSwitch", "BlockValue", "BlockValueIfTrue",
          "BlockValueIfExist", "BlockFeedback", "BlockForceValueIfEmpty", "BlockExist",
          "BlockDelay", "BlockReemit"}},
        {"WeftPluginTypeConversionInternal",
         "TypeConversionInternal",
         "1.1.1",
         "Tue 09/20/2016",
         {"FilterBinaryStringDecoder", "FilterBinaryStringFormater", "FilterBinaryStringToHex",
          "FilterBinaryStringToMatrix", "FilterBinaryStringToNumber", "FilterHexToBinaryString",
          "FilterMatrixToBinaryString", "FilterNumberToBinaryString", "FilterASCIIStringToMatrix",
          "FilterMatrixToASCIIString"}},
        {"WeftPluginTypeStringInternal",
         "TypeStringInternal",
         "1.2.0",
         "Tue 08/23/2016",
         {"FilterStringChecksum", "FilterHexStringGenerator", "FilterStringIdentity",
          "FilterMatrixStringConcatenate", "FilterMatrixStringExtract", "FilterStringBuffer",
          "FilterStringOnce", "FilterStringSplitter", "FilterStringToConsole",
          "FilterStringToLogger", "FilterStringUnwrapper", "FilterStringRegex"}},
        {"WeftPluginTypeString",
         "TypeString",
         "1.2.0",
         "Tue 08/23/2016",
         {"FilterStringCompare", "FilterStringConcatenate", "FilterStringDemux",
          "FilterStringEmpty", "FilterStringEnable", "FilterStringGenerator", "FilterStringMux",
          "FilterStringReemit", "FilterStringReplace", "FilterStringSize", "FilterSubString"}},
        {"WeftPluginTypeConversion",
         "TypeConversion",
         "1.1.1",
         "Tue 09/20/2016",
         {"FilterStringToArray", "FilterArrayToString"}},
        {"WeftPluginTypeSensorData",
         "TypeSensorData",
         "0.0.5",
         "24/08/2016",
         {"FilterRaw3DSensorToArray", "FilterCalibrated3DSensorToArray", "FilterArrayToRaw3DSensor",
          "FilterArrayToCalibrated3DSensor"}},
    };
    return all;
}

// The name under which the module is loaded: "WeftPluginFlow" with version "1.1.4" gives
// "WeftPluginFlow-1.1.4".
std::string fileOf(const Module& module)
{
    return module.file + "-" + module.version;
}

// The types the plug-in's metadata lists, in registration order.
const Types& filters(const FlowManager& flowManager, const Module& module)
{
    return BlockTest::filterTypes(
        flowManager.getPluginManager().getPluginMetaData(module.name, module.version));
}

// How many of the module's types the dynamic filter factory knows.
std::size_t registeredCount(FlowManager& flowManager, const Module& module)
{
    std::size_t count = 0;
    // Each type found adds one. The exact resolver keeps another version of the same type from
    // counting. Types missing from the table go unnoticed here; the comparison of the metadata
    // list catches those.
    for (const std::string& type : module.types)
        count += flowManager.getFilterFactory().hasFactory(type, module.name, module.version,
                                                           FactoryResolver::Exact);
    return count;
}

TEST(PluginModulesTest, DescribeThemselvesAndRegisterTheirTypesInOrder)
{
    for (const Module& module : modules())
    {
        SCOPED_TRACE(module.file);
        // A new harness per module, so what one module registers is not mixed with the next one's.
        BlockTest::BlockHarness harness(fileOf(module));
        const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
        // The six texts are gathered in the same order as in the expected list below, so that one
        // comparison covers them and a failure prints them all.
        const Types texts{metaData.getVersion(),  metaData.getWeftVersion(),
                          metaData.getName(),     metaData.getDescription(),
                          metaData.getPlatform(), metaData.getBuildDate()};
        // The description is built from the name: for "Flow" it reads "This is the plugin that
        // wraps Flow elements."
        const Types expected{
            module.version, QB_WEFT_VERSION,
            module.name,    "This is the plugin that wraps " + module.name + " elements.",
            "linux",        module.buildDate};
        EXPECT_EQ(texts, expected);
        EXPECT_EQ(filters(harness.getFlowManager(), module), module.types);
        EXPECT_EQ(registeredCount(harness.getFlowManager(), module), module.types.size());
        for (const std::string& type : module.types)
        {
            // Creating a block proves that the registered factory works, beyond being listed. The
            // prefix and the type give every block in the flow its own name, such as "bFilterMux".
            Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
            EXPECT_EQ(std::string(block.getType()), type);
            // The way back from a block to its factory must lead to the same type.
            EXPECT_EQ(std::string(
                          harness.getFlowManager().getFilterFactory().getFactory(&block).getType()),
                      type);
        }
    }
}

TEST(PluginModulesTest, StartTwiceInstallsOnce)
{
    for (const Module& module : modules())
    {
        SCOPED_TRACE(module.file);
        BlockTest::BlockHarness harness(fileOf(module));
        // Opens the file that the harness has already loaded, so the start below meets a plug-in
        // that is installed.
        BlockTest::PluginLibrary library(fileOf(module));
        library.start();
        EXPECT_EQ(BlockTest::installedPlugins(harness.getFlowManager()).size(), 1u);
        // A repeated registration would show up as a longer list, with types in it twice.
        EXPECT_EQ(filters(harness.getFlowManager(), module), module.types);
    }
}

TEST(PluginModulesTest, StopForgetsEveryTypeAndStartRegistersThemAgain)
{
    for (const Module& module : modules())
    {
        SCOPED_TRACE(module.file);
        // A plain flow manager instead of the harness, since this test needs to control starting
        // and stopping itself. It is declared before the library and so outlives it.
        FlowManager flowManager;
        BlockTest::PluginLibrary library(fileOf(module));
        // Stopping first gives the test a known beginning with nothing installed, whatever loading
        // the library has done.
        library.stop();
        EXPECT_EQ(BlockTest::installedPlugins(flowManager).size(), 0u);

        library.start();
        EXPECT_EQ(BlockTest::installedPlugins(flowManager).size(), 1u);
        EXPECT_EQ(registeredCount(flowManager, module), module.types.size());

        library.stop();
        // The second stop meets a module that is already stopped and must change nothing.
        library.stop();
        EXPECT_EQ(BlockTest::installedPlugins(flowManager).size(), 0u);
        EXPECT_EQ(registeredCount(flowManager, module), 0u);
        std::vector<std::string> types;
        // Lists everything the factory still knows, so a type left behind that is not in the table
        // is found too.
        flowManager.getFilterFactory().enumerateFactoryTypes(types);
        EXPECT_TRUE(types.empty());

        library.start();
        // The comparison is with the full ordered list, so a restart must neither lose the order
        // nor add to what was there before the stop.
        EXPECT_EQ(filters(flowManager, module), module.types);
        EXPECT_EQ(registeredCount(flowManager, module), module.types.size());
        // Takes the types out again before the library and the flow manager are destroyed.
        library.stop();
    }
}

} // namespace
