/*
 * Checks what a plug-in says about itself and how its library starts and stops. The description
 * check compares the metadata of the plug-in held by the harness and then creates every promised
 * block type; the entry point check loads the library directly and counts the plug-ins that a flow
 * manager lists.
 */
#include "BlockTest/PluginCheck.h"

#include "BlockTest/PluginLibrary.h"
#include "QuillbenchVersion.h"

#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <gtest/gtest.h>

namespace BlockTest
{

void expectPluginDescription(BlockHarness& harness, const PluginDescription& expected)
{
    SCOPED_TRACE(expected.name);
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ(expected.version, metaData.getVersion());
    EXPECT_EQ(QB_WEFT_VERSION, metaData.getWeftVersion());
    EXPECT_EQ(expected.name, metaData.getName());
    EXPECT_EQ("This is the plugin that wraps " + expected.name + " elements.",
              metaData.getDescription());
    EXPECT_EQ(Weft::Core::PluginMetaData::sPlatform, metaData.getPlatform());
    EXPECT_EQ(expected.buildDate, metaData.getBuildDate());

    const auto& components = metaData.getComponents();
    const auto filters = components.find(Weft::Core::DefaultPlugin::sFilterFactoryKey);
    // A plug-in without blocks records no list at all.
    const std::vector<std::string> noTypes;
    // Compares whole lists, so the order of the types counts too.
    EXPECT_EQ(expected.types, filters == components.end() ? noTypes : filters->second);
    for (const std::string& type : expected.types)
    {
        TestedBlock& block = harness.create(type);
        EXPECT_EQ(type, block.filter().getType());
        // Both the block's default name and the next turn depend on this: a second block of the
        // same name would be refused while the first exists.
        harness.destroy(block);
    }
}

void expectEntryPoints(const std::string& file)
{
    SCOPED_TRACE(file);
    Weft::Core::FlowManager flowManager;
    PluginLibrary library(file);
    EXPECT_STREQ(library.weftVersion(), QB_WEFT_VERSION);
    library.start();
    // Starting twice must still leave one plug-in installed, and the single stop below must remove
    // it.
    library.start();
    EXPECT_EQ(installedPlugins(flowManager).size(), 1u);
    library.stop();
    EXPECT_TRUE(installedPlugins(flowManager).empty());
}

} // namespace BlockTest
