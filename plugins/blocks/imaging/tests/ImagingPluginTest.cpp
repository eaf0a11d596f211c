// The plug-in as the engine loads it: identity, the engine versions it
// accepts, its catalogue and its entry points.
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"
#include "ImagingTest/ImagePins.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PinType.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <typeinfo>

namespace
{

using Index = Weft::Core::PluginManager::ComponentIndex;

// The catalogue, from the committed table: every block type in
// registration order.
std::vector<std::string> readCatalogue()
{
    // ORACLE_DIR is a string literal joined to the file name when compiling. If the file can't be
    // opened, the list stays empty and the count test below fails.
    std::ifstream file(ORACLE_DIR "/Catalogue.table");
    std::vector<std::string> names;
    for (std::string line; std::getline(file, line);)
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    return names;
}

// Filled during static initialisation, before any test runs, and shared by the tests as the
// expected catalogue.
const std::vector<std::string> types = readCatalogue();

TEST(ImagingPluginTest, DescribesItselfAndRegistersItsCatalogue)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    BlockTest::expectPluginDescription(harness, {"Imaging", "0.2.0", "24/08/2016", types});
    EXPECT_EQ("This is the plugin that wraps Imaging elements.",
              harness.getMetaData().getDescription());
    EXPECT_EQ("0.10.0", harness.getMetaData().getWeftVersion());
    EXPECT_EQ("linux", harness.getMetaData().getPlatform());
}

// A set drops duplicates, so its size equals that of the list only when no name occurs twice. The
// fixed count catches a row lost from the table, which comparing the plug-in with the table can't
// tell from a block removed on both sides.
TEST(ImagingPluginTest, TheCatalogueTableHoldsEveryBlockTypeOnce)
{
    EXPECT_EQ(112u, types.size());
    EXPECT_EQ(types.size(), std::set<std::string>(types.begin(), types.end()).size());
}

// The one block whose type name is not its class name.
TEST(ImagingPluginTest, FundamentalMatToPoseIsMadeUnderItsOwnTypeName)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    BlockTest::TestedBlock& block = harness.create("FundamentalMatToCameraMatrix");
    EXPECT_STREQ("FundamentalMatToCameraMatrix", block.filter().getType());
    // typeid of a reference to a polymorphic object gives the type of the object behind it, here
    // the concrete block class.
    EXPECT_EQ("Weft::Blocks::FilterImagingFundamentalMatToPose",
              Weft::Core::readableTypeName(typeid(block.filter())));
    EXPECT_THROW(harness.create("FilterImagingFundamentalMatToPose", "byClass"),
                 Poco::NotFoundException);
}

TEST(ImagingPluginTest, TypeNamesMatchExactly)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    // One near miss of each kind: a letter in the wrong case, a missing prefix and a trailing
    // space.
    for (const char* type : {"FilterImagingidentity", "Identity", "FilterImagingIdentity "})
    {
        SCOPED_TRACE(type);
        EXPECT_THROW(harness.create(type), Poco::NotFoundException);
    }
}

// The plug-in manager accepts a library whose engine version has its own
// major and minor numbers.
TEST(ImagingPluginTest, AcceptsOnlyEnginesOfItsMajorAndMinorVersion)
{
    BlockTest::PluginLibrary library(ImagingTest::Plugin);
    const Weft::Core::ComponentVersion built(library.weftVersion());
    EXPECT_EQ("0.10.0", built.toString());
    const struct
    {
        const char* engine;
        bool accepted;
    } engines[] = {
        {"0.10.0", true}, {"0.10.7", true}, {"0.11.0", false}, {"1.0.0", false}, {"0.9.0", false}};
    for (const auto& engine : engines)
    {
        SCOPED_TRACE(engine.engine);
        // Dropping the patch number leaves major and minor to compare, so 0.10.7 equals 0.10.0
        // while 0.11.0 does not. The test makes the comparison itself and loads no library for the
        // other versions.
        EXPECT_EQ(engine.accepted,
                  built.toStrippedPatch() ==
                      Weft::Core::ComponentVersion(engine.engine).toStrippedPatch());
    }
}

TEST(ImagingPluginTest, StartStopStartLeavesOneSetOfFactories)
{
    // Declared before the library, so it is destroyed after it.
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(ImagingTest::Plugin);
    library.start();
    // A second start has to leave a single index entry, not two.
    library.start();
    const Index index("Imaging", Weft::Core::ComponentVersion("0.2.0"));
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    // One stop undoes both starts, so starts are not counted.
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    // Stopping a stopped library changes nothing, and the start that follows must still register
    // the plug-in.
    library.stop();
    library.start();
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    // After the restart the whole catalogue must be back, in the same order and without doubled
    // entries.
    EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
              types);
    library.stop();
}

} // namespace
