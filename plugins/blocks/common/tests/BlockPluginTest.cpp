// The block plug-in frame, through a plug-in library built on it and loaded
// like a real one.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginLibrary.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginManager.h"
#include "Weft/Core/PluginMetaData.h"
#include "Weft/Core/WeftVersion.h"

#include <gtest/gtest.h>

namespace
{

using BlockTest::filterTypes;
using Weft::Core::ComponentVersion;
using Weft::Core::FactoryResolver;
using Weft::Core::FlowManager;
using Weft::Core::PluginManager;
using Index = PluginManager::ComponentIndex;
using Library = BlockTest::PluginLibrary;

const std::string File = BlockTest::testPluginFile("WeftPluginFrameCheck-1.2.4");
const std::vector<std::string> Types{"FilterZeta", "FilterAlpha", "BlockMid"};

bool registered(FlowManager& flowManager, const std::string& type)
{
    return flowManager.getFilterFactory().hasFactory(type, "FrameCheck", "1.2.4",
                                                     FactoryResolver::Exact);
}

TEST(BlockPluginTest, DescribesItselfFromItsRecord)
{
    BlockTest::BlockHarness harness(File);
    EXPECT_EQ(harness.getPlugin(), Index("FrameCheck", ComponentVersion("1.2.4")));

    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    const std::vector<std::string> texts{metaData.getVersion(),  metaData.getWeftVersion(),
                                         metaData.getName(),     metaData.getDescription(),
                                         metaData.getPlatform(), metaData.getBuildDate()};
    const std::vector<std::string> expected{
        "1.2.4",      QB_WEFT_VERSION,
        "FrameCheck", "This is the plugin that wraps FrameCheck elements.",
        "linux",      "Tue 06/27/2017"};
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(filterTypes(metaData), Types);
}

TEST(BlockPluginTest, ReportsTheEngineVersionItWasBuiltFor)
{
    FlowManager flowManager;
    Library library(File);
    EXPECT_STREQ(library.weftVersion(), WeftVersionName());
}

TEST(BlockPluginTest, BlocksAndTheirFactoriesNameTheSameType)
{
    BlockTest::BlockHarness harness(File);
    for (const std::string& type : Types)
    {
        SCOPED_TRACE(type);
        Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
        const Weft::Core::AbstractFilterFactory& factory =
            harness.getFlowManager().getFilterFactory().getFactory(&block);
        EXPECT_EQ(std::string(block.getType()), type);
        EXPECT_EQ(std::string(factory.getType()), type);
        EXPECT_EQ(factory.getComponentName(), "FrameCheck");
        EXPECT_EQ(factory.getVersion(), ComponentVersion("1.2.4"));
    }
}

TEST(BlockPluginTest, StartingTwiceInstallsOnce)
{
    BlockTest::BlockHarness harness(File);
    Library library(File); // the one the plug-in manager loaded
    library.start();
    EXPECT_EQ(BlockTest::installedPlugins(harness.getFlowManager()).size(), 1u);
    EXPECT_EQ(filterTypes(harness.getMetaData()), Types);
}

TEST(BlockPluginTest, StopWithoutStartDoesNothingAndStopForgetsThePlugin)
{
    FlowManager flowManager;
    Library library(File);
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());

    library.start();
    EXPECT_EQ(BlockTest::installedPlugins(flowManager),
              std::vector<Index>{Index("FrameCheck", ComponentVersion("1.2.4"))});
    for (const std::string& type : Types)
        EXPECT_TRUE(registered(flowManager, type)) << type;

    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    EXPECT_THROW(flowManager.getPluginManager().getPluginMetaData("FrameCheck", "1.2.4"),
                 Poco::NotFoundException);
    for (const std::string& type : Types)
        EXPECT_FALSE(registered(flowManager, type)) << type;
    library.stop();

    // A new start begins afresh: each type listed once.
    library.start();
    EXPECT_EQ(filterTypes(flowManager.getPluginManager().getPluginMetaData("FrameCheck", "1.2.4")),
              Types);
    library.stop();
}

// Holds the plug-in's name and version, so that installing the library's fails.
class Squatter : public Weft::Core::DefaultPlugin
{
public:
    Squatter() : DefaultPlugin("FrameCheck", "1.2.4") {}
};

TEST(BlockPluginTest, AFailedStartLeavesTheLibraryStopped)
{
    FlowManager flowManager;
    Library library(File);
    Squatter squatter;
    flowManager.getPluginManager().installPlugin(squatter);
    BlockTest::expectFailure([&] { library.start(); }, "Exists",
                             "FrameCheck-1.2.4 already installed");
    flowManager.getPluginManager().uninstallPlugin(squatter);

    library.start();
    for (const std::string& type : Types)
        EXPECT_TRUE(registered(flowManager, type)) << type;
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
}

} // namespace
