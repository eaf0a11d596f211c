// The two array-shaping plug-in libraries: what they say about themselves,
// what they register, and their entry points.
#include "QuillbenchVersion.h"
#include "TypeArrayTestSupport.h"

#include "BlockTest/PluginLibrary.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginMetaData.h"

#include <memory>

namespace
{

using namespace TypeArrayTest;
using Weft::Core::ComponentVersion;
using Weft::Core::FlowManager;
using Index = Weft::Core::PluginManager::ComponentIndex;

struct Module
{
    std::string file;
    std::string name;
    std::vector<std::string> types;
};

const std::vector<Module> modules{
    {InternalFile,
     "TypeArrayInternal",
     {"FilterLockableSlidingWindow", "FilterMergeData", "FilterSetAt", "FilterBooleanGenerator",
      "FilterConstantGenerator", "FilterBlockExtract", "FilterBlockInsert",
      "FilterMatrixConcatenate", "FilterMatrixResize", "FilterMatrixSize", "FilterReshape",
      "FilterSelectCol", "FilterSelectRow", "FilterSize", "FilterSlidingWindow", "FilterWindow"}},
    {PublicFile,
     "TypeArray",
     {"FilterConcatenate", "FilterExtract", "FilterFind", "FilterInsert", "FilterLineSpace",
      "FilterLineStep", "FilterArrayGenerator", "FilterSelectData", "FilterSelectMask"}},
    {EmbeddableFile,
     "TypeArrayEmbeddable",
     {"BlockSlidingWindow", "BlockWindow", "BlockRows", "BlockCols", "BlockIdentity",
      "BlockHConcat", "BlockVConcat", "BlockSize", "BlockColSlice", "BlockRowSlice",
      "BlockReshape"}},
};

TEST(PluginModuleTest, TypeArrayDescribesItself)
{
    BlockTest::BlockHarness harness(PublicFile);
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    const std::vector<std::string> texts{metaData.getVersion(),  metaData.getWeftVersion(),
                                         metaData.getName(),     metaData.getDescription(),
                                         metaData.getPlatform(), metaData.getBuildDate()};
    const std::vector<std::string> expected{"1.3.4",
                                            QB_WEFT_VERSION,
                                            "TypeArray",
                                            "This is the plugin that wraps TypeArray elements.",
                                            Weft::Core::PluginMetaData::sPlatform,
                                            "Tue 06/27/2017"};
    EXPECT_EQ(texts, expected);
}

TEST(PluginModuleTest, RegistersItsTypesInTableOrder)
{
    for (const Module& module : modules)
    {
        SCOPED_TRACE(module.name);
        BlockTest::BlockHarness harness(module.file);
        EXPECT_EQ(harness.getPlugin(), Index(module.name, ComponentVersion("1.3.4")));
        EXPECT_EQ(BlockTest::filterTypes(harness.getMetaData()), module.types);
        EXPECT_EQ(harness.getMetaData().getDescription(),
                  "This is the plugin that wraps " + module.name + " elements.");
        for (const std::string& type : module.types)
        {
            SCOPED_TRACE(type);
            Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
            const Weft::Core::AbstractFilterFactory& factory =
                harness.getFlowManager().getFilterFactory().getFactory(&block);
            EXPECT_EQ(std::string(block.getType()), type);
            EXPECT_EQ(std::string(factory.getType()), type);
        }
    }
}

TEST(PluginModuleTest, EntryPoints)
{
    for (const Module& module : modules)
    {
        SCOPED_TRACE(module.name);
        FlowManager flowManager;
        BlockTest::PluginLibrary library(module.file);
        const Index index(module.name, ComponentVersion("1.3.4"));

        library.stop();
        EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());

        library.start();
        library.start();
        EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
        EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
                  module.types);

        library.stop();
        EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
        for (const std::string& type : module.types)
            EXPECT_FALSE(flowManager.getFilterFactory().hasFactory(
                type, module.name, "1.3.4", Weft::Core::FactoryResolver::Exact))
                << type;

        // Stop, then start again: the types are back, each once.
        library.start();
        EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
                  module.types);
        for (const std::string& type : module.types)
            EXPECT_TRUE(flowManager.getFilterFactory().hasFactory(
                type, module.name, "1.3.4", Weft::Core::FactoryResolver::Exact))
                << type;
        library.stop();
    }
}

// The six matrix and array-shaping libraries side by side in one process.
TEST(PluginModuleTest, AllSixModulesTogether)
{
    const std::vector<std::pair<std::string, std::string>> files{
        {"WeftPluginAlgebraMatrixInternal-1.2.4", "AlgebraMatrixInternal"},
        {"WeftPluginAlgebraMatrix-1.2.4", "AlgebraMatrix"},
        {"WeftPluginAlgebraMatrixEmbeddable-1.2.4", "AlgebraMatrixEmbeddable"},
        {InternalFile, "TypeArrayInternal"},
        {PublicFile, "TypeArray"},
        {EmbeddableFile, "TypeArrayEmbeddable"}};
    FlowManager flowManager;
    std::vector<std::unique_ptr<BlockTest::PluginLibrary>> libraries;
    for (const auto& file : files)
    {
        libraries.push_back(std::make_unique<BlockTest::PluginLibrary>(file.first));
        libraries.back()->start();
    }
    ASSERT_EQ(BlockTest::installedPlugins(flowManager).size(), files.size());
    Weft::Core::FilterManager& flow = flowManager.createFilterManager("all");
    std::size_t types = 0;
    for (const Index& index : BlockTest::installedPlugins(flowManager))
    {
        SCOPED_TRACE(index.name);
        const std::string version = index.name.rfind("Algebra", 0) == 0 ? "1.2.4" : "1.3.4";
        for (const std::string& type :
             BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)))
        {
            Weft::Core::Filter& block =
                flow.createFilter("b" + std::to_string(types++), type, index.name, version,
                                  Weft::Core::FactoryResolver::Exact);
            EXPECT_EQ(std::string(block.getType()), type);
        }
    }
    EXPECT_EQ(types, 69u);
    flowManager.destroyFilterManager("all");
    for (auto& library : libraries)
        library->stop();
}

} // namespace
