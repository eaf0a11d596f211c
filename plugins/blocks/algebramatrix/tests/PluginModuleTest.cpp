// The matrix algebra plug-in library: what it registers, in which order.
#include "DecompositionTestSupport.h"

#include "BlockTest/PluginLibrary.h"

#include "Weft/Core/AbstractFilterFactory.h"
#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PluginMetaData.h"

namespace
{

using DecompositionTest::PluginFile;
using Index = Weft::Core::PluginManager::ComponentIndex;

const std::vector<std::string> types{"FilterMatrixCholesky", "FilterMatrixHessenberg",
                                     "FilterMatrixLU",       "FilterMatrixQR",
                                     "FilterMatrixSVD",      "FilterMatrixEigen",
                                     "FilterMatrixChol",     "FilterMatrixEigenSolver"};

TEST(AlgebraMatrixModuleTest, RegistersItsTypesInTableOrder)
{
    BlockTest::BlockHarness harness(PluginFile);
    EXPECT_EQ(harness.getPlugin(),
              Index("AlgebraMatrixInternal", Weft::Core::ComponentVersion("1.2.4")));
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ(BlockTest::filterTypes(metaData), types);
    EXPECT_EQ(metaData.getDescription(),
              "This is the plugin that wraps AlgebraMatrixInternal elements.");
    for (const std::string& type : types)
    {
        SCOPED_TRACE(type);
        Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
        EXPECT_EQ(std::string(block.getType()), type);
        EXPECT_EQ(
            std::string(harness.getFlowManager().getFilterFactory().getFactory(&block).getType()),
            type);
    }
}

TEST(AlgebraMatrixModuleTest, StopThenStartRegistersAgain)
{
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(PluginFile);
    library.stop();
    library.start();
    library.start();
    const Index index("AlgebraMatrixInternal", Weft::Core::ComponentVersion("1.2.4"));
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    library.start();
    EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
              types);
    library.stop();
}

} // namespace
