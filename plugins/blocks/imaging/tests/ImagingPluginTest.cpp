// The plug-in as the engine loads it: identity, the engine versions it
// accepts, its catalogue and its entry points.
#include "BlockTest/PluginCheck.h"
#include "BlockTest/PluginLibrary.h"
#include "ImagingTest/ImagePins.h"

#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FlowManager.h"

#include <gtest/gtest.h>

namespace
{

using Index = Weft::Core::PluginManager::ComponentIndex;

// The block types built so far, in catalogue order.
const std::vector<std::string> types = {
    "FilterImagingAbs",
    "FilterImagingAbsDiff",
    "FilterImagingAdd",
    "FilterImagingAffine",
    "FilterImagingBlur",
    "FilterImagingBilateral",
    "FilterImagingCalibFinderFromImage",
    "FilterImagingCalibFinderFromPoints",
    "FilterImagingCalibration",
    "FilterImagingCalibrationMatrixValues",
    "FilterImagingCalibrationPoints",
    "FilterImagingCamera",
    "FilterImagingClone",
    "FilterImagingCheckDistortion",
    "FilterImagingCheckerboardGenerator",
    "FilterImagingColorConversion",
    "FilterImagingColorMap",
    "FilterImagingCompare",
    "FilterImagingComputeAffineTransformation",
    "FilterImagingConvert",
    "FilterImagingCreate",
    "FilterImagingConvertPointsToHomogenous",
    "FilterImagingConvertPointsFromHomogenous",
    "FilterImagingConvertToCVMat",
    "FilterImagingConvertToEigenMat",
    "FilterImagingConvMatOrVectRotation",
    "FilterImagingCornerSubPix",
    "FilterImagingDecimate",
    "FilterImagingDelay",
    "FilterImagingDrawChessboardCorners",
    "FilterImagingDistanceTransform",
    "FilterImagingDistmapToSkeleton",
    "FilterImagingDrawLines",
    "FilterImagingEqualizeHist",
    "FilterImagingEnable",
    "FilterImagingEyeGenerator",
    "FilterImagingEstimateRigidTransform",
    "FilterImagingFindChessboardCorners",
    "FilterImagingFindHomography",
    "FilterImagingFlip",
    "FilterImagingGain",
    "FilterImagingGaussianBlur",
    "FilterImagingGetChannel",
    "FilterImagingGrayHistogram",
    "FilterImagingHarris",
    "FilterImagingIdentity",
    "FilterImagingLaplacian",
    "FilterImagingLoadImage",
    "FilterImagingReplayImage",
    "FilterImagingLog",
    "FilterImagingLoadSeveralImages",
    "FilterImagingMatInfo",
    "FilterImagingSystemInfo",
    "FilterImagingMean",
    "FilterImagingMedianBlur",
    "FilterImagingMerge",
    "FilterImagingMult",
    "FilterImagingMultScalar",
    "FilterImagingMoments",
    "FilterImagingMorphologyEx",
    "FilterImagingObjPtsGenerator",
    "FilterImagingOnce",
    "FilterImagingPlayVideo",
    "FilterImagingReplayVideo",
    "FilterImagingProjectPoints",
    "FilterImagingPerspectiveTransform",
    "FilterImagingReemit",
    "FilterImagingReshape",
    "FilterImagingResize",
    "FilterImagingRotate",
    "FilterImagingSaveImage",
    "FilterImagingSaveImageWithSuffix",
    "FilterImagingSaveSeveralImages",
    "FilterImagingSaveVideo",
    "FilterImagingSLAM",
    "FilterImagingSimilarityPSNR",
    "FilterImagingSimilarityMSSIM",
    "FilterImagingSimilarityNormL1",
    "FilterImagingSobel",
    "FilterImagingSolvePnP",
    "FilterImagingSolvePnPRansac",
    "FilterImagingSplit",
    "FilterImagingSubImage",
    "FilterImagingSubstract",
    "FilterImagingStereoBM",
    "FilterImagingStereoSGBM",
    "FilterImagingTranspose",
    "FilterImagingTestMatGenerator",
    "FilterImagingThreshold",
    "FilterImagingExtractCheckerboard",
    "FilterImagingAny",
    "FilterImagingMatchShapes",
    "FilterImagingFindContours",
    "FilterImagingApproxPolyDP",
    "FilterImagingDrawContour",
    "FilterImagingPolyline",
    "FilterImagingWarpAffineTransformation",
    "FilterImagingWarpPerspectiveTransformation",
    "FilterImagingComputePerspectiveTransformation",
};

TEST(ImagingPluginTest, DescribesItselfAndRegistersItsCatalogue)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
    BlockTest::expectPluginDescription(harness, {"Imaging", "0.2.0", "24/08/2016", types});
    EXPECT_EQ("This is the plugin that wraps Imaging elements.",
              harness.getMetaData().getDescription());
    EXPECT_EQ("0.10.0", harness.getMetaData().getWeftVersion());
    EXPECT_EQ("linux", harness.getMetaData().getPlatform());
}

TEST(ImagingPluginTest, TypeNamesMatchExactly)
{
    BlockTest::BlockHarness harness(ImagingTest::Plugin);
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
        EXPECT_EQ(engine.accepted,
                  built.toStrippedPatch() ==
                      Weft::Core::ComponentVersion(engine.engine).toStrippedPatch());
    }
}

TEST(ImagingPluginTest, StartStopStartLeavesOneSetOfFactories)
{
    Weft::Core::FlowManager flowManager;
    BlockTest::PluginLibrary library(ImagingTest::Plugin);
    library.start();
    library.start();
    const Index index("Imaging", Weft::Core::ComponentVersion("0.2.0"));
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    library.stop();
    EXPECT_TRUE(BlockTest::installedPlugins(flowManager).empty());
    library.stop();
    library.start();
    EXPECT_EQ(BlockTest::installedPlugins(flowManager), std::vector<Index>{index});
    EXPECT_EQ(BlockTest::filterTypes(flowManager.getPluginManager().getPluginMetaData(index)),
              types);
    library.stop();
}

} // namespace
