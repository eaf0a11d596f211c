// The matrix algebra plug-in library: what it registers, in which order.
#include "DecompositionTestSupport.h"
#include "QuillbenchVersion.h"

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

// Loads two plug-in libraries and compares what they report about themselves with fixed tables and
// texts. The first two tests hand a library name, a plug-in name and a type table to
// checkRegistration, which reads the metadata and then creates one block per type. The third test
// works without the harness: it starts and stops the library itself and watches the plug-in list
// of a flow manager that lives through every step. The tables are compared as whole vectors, so a
// new type must be entered at its registration position.
const std::vector<std::string> types{
    "FilterMatrixCholesky",    "FilterMatrixHessenberg", "FilterMatrixLU",
    "FilterMatrixQR",          "FilterMatrixSVD",        "FilterMatrixTriu",
    "FilterMatrixEigen",       "FilterMatrixChol",       "FilterMatrixCross",
    "FilterMatrixDet",         "FilterMatrixDiag",       "FilterMatrixDiagonal",
    "FilterMatrixEigenSolver", "FilterMatrixInv",        "FilterMatrixProduct",
    "FilterMatrixPseudoInv",   "FilterScalarProduct",    "FilterMatrixDeterminant",
    "FilterMatrixDotProduct",  "FilterMatrixInverse",    "FilterMatrixMult",
    "FilterMatrixTrace",       "FilterMatrixTranspose"};

// Near-twins of names above, yet distinct: FilterMatrixPseudoInverse here, FilterMatrixPseudoInv
// there.
const std::vector<std::string> publicTypes{"FilterMatrixCrossProduct", "FilterMatrixDiagCreate",
                                           "FilterMatrixDiagExtract", "FilterMatrixPseudoInverse"};

// The plug-in name also builds the expected description, so "AlgebraMatrix" demands "This is the
// plugin that wraps AlgebraMatrix elements." Only EXPECT checks are used, so one mismatch does not
// hide the later ones.
void checkRegistration(const std::string& file, const std::string& name,
                       const std::vector<std::string>& expected)
{
    BlockTest::BlockHarness harness(file);
    EXPECT_EQ(harness.getPlugin(), Index(name, Weft::Core::ComponentVersion("1.2.4")));
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ(BlockTest::filterTypes(metaData), expected);
    EXPECT_EQ(metaData.getDescription(), "This is the plugin that wraps " + name + " elements.");
    EXPECT_EQ(metaData.getVersion(), "1.2.4");
    EXPECT_EQ(metaData.getWeftVersion(), QB_WEFT_VERSION);
    EXPECT_EQ(metaData.getName(), name);
    EXPECT_EQ(metaData.getPlatform(), "linux");
    EXPECT_EQ(metaData.getBuildDate(), "Tue 06/27/2017");
    for (const std::string& type : expected)
    {
        SCOPED_TRACE(type);
        Weft::Core::Filter& block = harness.create(type, "b" + type).filter();
        EXPECT_EQ(std::string(block.getType()), type);
        // Checks the way back: the factory found from the finished block must report the type the
        // block was created with.
        EXPECT_EQ(
            std::string(harness.getFlowManager().getFilterFactory().getFactory(&block).getType()),
            type);
    }
}

TEST(AlgebraMatrixModuleTest, RegistersItsTypesInTableOrder)
{
    checkRegistration(PluginFile, "AlgebraMatrixInternal", types);
}

TEST(AlgebraMatrixModuleTest, PublicPluginRegistersItsTypesInTableOrder)
{
    checkRegistration("WeftPluginAlgebraMatrix-1.2.4", "AlgebraMatrix", publicTypes);
}

TEST(AlgebraMatrixModuleTest, StopThenStartRegistersAgain)
{
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(PluginFile);
    library.stop();
    library.start();
    // A second start in a row must not add a second entry; the list below holds exactly one index.
    library.start();
    const Index index("AlgebraMatrixInternal", Weft::Core::ComponentVersion("1.2.4"));
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    // One stop must undo both starts, so starts are not counted.
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    library.start();
    EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
              types);
    library.stop();
}

} // namespace
