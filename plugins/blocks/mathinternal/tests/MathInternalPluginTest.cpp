// What the internal maths plug-in registers, and how it describes itself.
#include "BlockTest/BlockHarness.h"

#include "Weft/Core/DefaultPlugin.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/PluginMetaData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(MathInternalPluginTest, registersItsBlockTypesInOrder)
{
    BlockTest::BlockHarness harness("WeftPluginMathInternal-1.2.4");
    const Weft::Core::PluginMetaData& metaData = harness.getMetaData();
    EXPECT_EQ("1.2.4", metaData.getVersion());
    EXPECT_EQ("0.10.0", metaData.getWeftVersion());
    EXPECT_EQ("MathInternal", metaData.getName());
    EXPECT_EQ("This is the plugin that wraps MathInternal elements.", metaData.getDescription());
    EXPECT_EQ(Weft::Core::PluginMetaData::sPlatform, metaData.getPlatform());
    EXPECT_EQ("Tue 06/27/2017", metaData.getBuildDate());

    const std::vector<std::string> expected = {
        "FilterArrayAscendingSort",
        "FilterArrayDescendingSort",
        "FilterArrayProduct",
        "FilterArraySetConstant",
        "FilterArraySetIdentity",
        "FilterArraySetRandom",
        "FilterColWiseAll",
        "FilterColWiseAny",
        "FilterColWiseNorm",
        "FilterColWiseSqrNorm",
        "FilterCWiseAll",
        "FilterCWiseAnd",
        "FilterCWiseAny",
        "FilterCWiseBitAnd",
        "FilterCWiseBitLeftShift",
        "FilterCWiseBitNot",
        "FilterCWiseBitOr",
        "FilterCWiseBitRightShift",
        "FilterCWiseBitXor",
        "FilterCWiseNand",
        "FilterCWiseNeg",
        "FilterCWiseNor",
        "FilterCWiseNot",
        "FilterCWiseOr",
        "FilterCWiseSetPrecision",
        "FilterCWiseToFixedPoint",
        "FilterCWiseToFloatingPoint",
        "FilterCWiseXnor",
        "FilterCWiseXor",
        "FilterFalse",
        "FilterLatch",
        "FilterLatchRS",
        "FilterMask",
        "FilterMatrixCentering",
        "FilterMatrixExp",
        "FilterMatrixNorm",
        "FilterMatrixPCA",
        "FilterMatrixSizeable",
        "FilterMatrixSqrNorm",
        "FilterMatrixStandardize",
        "FilterRotationMatrixGenerator",
        "FilterRowWiseAll",
        "FilterRowWiseAny",
        "FilterRowWiseNorm",
        "FilterRowWiseSqrNorm",
        "FilterTrue",
        "FilterVector3Generator",
        "FilterArrayAll",
        "FilterArrayAny",
    };
    const auto& components = metaData.getComponents();
    const auto filters = components.find(Weft::Core::DefaultPlugin::sFilterFactoryKey);
    ASSERT_NE(components.end(), filters);
    EXPECT_EQ(expected, filters->second);

    // Each type makes a block that names itself so.
    for (const std::string& type : expected)
    {
        BlockTest::TestedBlock& block = harness.create(type);
        EXPECT_EQ(type, block.filter().getType());
        harness.destroy(block);
    }
}

} // namespace
