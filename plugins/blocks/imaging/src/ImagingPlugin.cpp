// The imaging plug-in: one factory per block type, in catalogue order.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Imaging/ApproxPolyDPBlock.h"
#include "Weft/Blocks/Imaging/ArithmeticBlocks.h"
#include "Weft/Blocks/Imaging/CalibFinderBlocks.h"
#include "Weft/Blocks/Imaging/CalibrationBlocks.h"
#include "Weft/Blocks/Imaging/CameraBlock.h"
#include "Weft/Blocks/Imaging/ChessboardBlocks.h"
#include "Weft/Blocks/Imaging/ColourBlocks.h"
#include "Weft/Blocks/Imaging/ComparisonBlocks.h"
#include "Weft/Blocks/Imaging/ContourBlocks.h"
#include "Weft/Blocks/Imaging/ConversionBlocks.h"
#include "Weft/Blocks/Imaging/CreationBlocks.h"
#include "Weft/Blocks/Imaging/EpilineBlocks.h"
#include "Weft/Blocks/Imaging/EpipolarBlocks.h"
#include "Weft/Blocks/Imaging/FeatureBlocks.h"
#include "Weft/Blocks/Imaging/FilterBlocks.h"
#include "Weft/Blocks/Imaging/GeometryBlocks.h"
#include "Weft/Blocks/Imaging/ImageMatcherBlock.h"
#include "Weft/Blocks/Imaging/ImageReadBlocks.h"
#include "Weft/Blocks/Imaging/ImageWriteBlocks.h"
#include "Weft/Blocks/Imaging/InfoBlocks.h"
#include "Weft/Blocks/Imaging/MatchingBlocks.h"
#include "Weft/Blocks/Imaging/MorphologyBlocks.h"
#include "Weft/Blocks/Imaging/PointSetBlocks.h"
#include "Weft/Blocks/Imaging/PoseBlocks.h"
#include "Weft/Blocks/Imaging/SimilarityBlocks.h"
#include "Weft/Blocks/Imaging/SlamBlock.h"
#include "Weft/Blocks/Imaging/StereoBlocks.h"
#include "Weft/Blocks/Imaging/StreamBlocks.h"
#include "Weft/Blocks/Imaging/TargetGenerators.h"
#include "Weft/Blocks/Imaging/VideoFileBlocks.h"

using namespace Weft::Blocks;

namespace
{

// The class consists of its constructor, which names the plug-in and fills the catalogue. Adding a
// block takes two steps: include its header above and give it a row here. A block class without a
// row compiles but is not registered by this constructor.
class ImagingPlugin : public BlockPlugin
{
public:
    // The base is constructed first, so the plug-in's identity is set before the first addBlocks
    // call. Block types are template arguments, so a misspelt or undeclared one stops the build
    // instead of failing at run time.
    ImagingPlugin() : BlockPlugin({"Imaging", "0.2.0", "24/08/2016"})
    {
        // The catalogue, one row per block type in registration order; the
        // rows of families not built yet are comments.
        addBlocks<FilterImagingAbs>();
        // The rows are only roughly alphabetical, as Blur before Bilateral shows. Sorting them
        // would change the registration order.
        addBlocks<FilterImagingAbsDiff>();
        addBlocks<FilterImagingAdd>();
        addBlocks<FilterImagingAffine>();
        addBlocks<FilterImagingBlur>();
        addBlocks<FilterImagingBilateral>();
        addBlocks<FilterImagingCalibFinderFromImage>();
        addBlocks<FilterImagingCalibFinderFromPoints>();
        addBlocks<FilterImagingCalibration>();
        addBlocks<FilterImagingCalibrationMatrixValues>();
        addBlocks<FilterImagingCalibrationPoints>();
        addBlocks<FilterImagingCamera>();
        addBlocks<FilterImagingComputeCorrespondEpilines>();
        addBlocks<FilterImagingClone>();
        addBlocks<FilterImagingCheckDistortion>();
        addBlocks<FilterImagingCheckerboardGenerator>();
        addBlocks<FilterImagingColorConversion>();
        addBlocks<FilterImagingColorMap>();
        addBlocks<FilterImagingCompare>();
        addBlocks<FilterImagingComputeAffineTransformation>();
        addBlocks<FilterImagingConvert>();
        addBlocks<FilterImagingCreate>();
        addBlocks<FilterImagingConvertPointsToHomogenous>();
        addBlocks<FilterImagingConvertPointsFromHomogenous>();
        addBlocks<FilterImagingConvertToCVMat>();
        addBlocks<FilterImagingConvertToEigenMat>();
        addBlocks<FilterImagingConvMatOrVectRotation>();
        addBlocks<FilterImagingCornerSubPix>();
        addBlocks<FilterImagingDecimate>();
        addBlocks<FilterImagingDelay>();
        addBlocks<FilterImagingDrawChessboardCorners>();
        addBlocks<FilterImagingDrawKeyPoints>();
        addBlocks<FilterImagingDescriptorExtractor>();
        // Starts from descriptors that are already computed, whereas FilterImagingImageMatcher
        // goes from two images to matched positions in a single block.
        addBlocks<FilterImagingDescriptorMatcher>();
        addBlocks<FilterImagingDistanceTransform>();
        // Accepts single-channel float maps, the type FilterImagingDistanceTransform writes, so
        // the two can be chained directly.
        addBlocks<FilterImagingDistmapToSkeleton>();
        // Also usable without matches: it then draws the key points alone, or links equal rows
        // when forceLinks is set.
        addBlocks<FilterImagingDrawmatches>();
        addBlocks<FilterImagingDrawEpilines>();
        addBlocks<FilterImagingDrawLines>();
        addBlocks<FilterImagingEqualizeHist>();
        addBlocks<FilterImagingEnable>();
        addBlocks<FilterImagingEyeGenerator>();
        addBlocks<FilterImagingEstimateRigidTransform>();
        addBlocks<FilterImagingFeatureDetector>();
        // Its default mode reads the first match column as a mask. Rows of index pairs need
        // selectWithMask switched off.
        addBlocks<FilterImagingFeatureMatcherSelect>();
        addBlocks<FilterImagingFindChessboardCorners>();
        addBlocks<FilterImagingFindFundamentalMat>();
        addBlocks<FilterImagingFindEssentialMat>();
        addBlocks<FilterImagingFindHomography>();
        addBlocks<FilterImagingFundamentalMatToPose>();
        addBlocks<FilterImagingFlip>();
        addBlocks<FilterImagingGain>();
        addBlocks<FilterImagingGaussianBlur>();
        addBlocks<FilterImagingGetChannel>();
        addBlocks<FilterImagingGrayHistogram>();
        addBlocks<FilterImagingHarris>();
        addBlocks<FilterImagingIdentity>();
        addBlocks<FilterImagingImageMatcher>();
        addBlocks<FilterImagingLaplacian>();
        // Reads its file again on each pass that has a name; the replay block below holds the
        // image and sends it on request.
        addBlocks<FilterImagingLoadImage>();
        addBlocks<FilterImagingReplayImage>();
        addBlocks<FilterImagingLog>();
        // Unlike the two single-image loaders, this one keeps the depth and channels of the file
        // as they are and stops by itself at the first number it cannot read.
        addBlocks<FilterImagingLoadSeveralImages>();
        // Sends its text even when no matrix arrives; the numeric outputs then stay silent.
        addBlocks<FilterImagingMatInfo>();
        // Has no input pins, so what it sends does not depend on other blocks.
        addBlocks<FilterImagingSystemInfo>();
        addBlocks<FilterImagingMean>();
        addBlocks<FilterImagingMedianBlur>();
        addBlocks<FilterImagingMerge>();
        addBlocks<FilterImagingMult>();
        addBlocks<FilterImagingMultScalar>();
        addBlocks<FilterImagingMoments>();
        // One row covers eight operations, erosion and dilation among them, because the operation
        // is a property of the block.
        addBlocks<FilterImagingMorphologyEx>();
        addBlocks<FilterImagingObjPtsGenerator>();
        addBlocks<FilterImagingOnce>();
        addBlocks<FilterImagingPlayVideo>();
        addBlocks<FilterImagingReplayVideo>();
        addBlocks<FilterImagingProjectPoints>();
        addBlocks<FilterImagingPerspectiveTransform>();
        addBlocks<FilterImagingRecoverPose>();
        addBlocks<FilterImagingReemit>();
        addBlocks<FilterImagingReshape>();
        addBlocks<FilterImagingResize>();
        addBlocks<FilterImagingRotate>();
        addBlocks<FilterImagingSaveImage>();
        // Differs from the row above in taking a number from a pin, and in writing nothing until
        // that number arrives.
        addBlocks<FilterImagingSaveImageWithSuffix>();
        // Counts by itself and has no output pin, so a flow cannot continue from it as it can from
        // the two savers above.
        addBlocks<FilterImagingSaveSeveralImages>();
        addBlocks<FilterImagingSaveVideo>();
        addBlocks<FilterImagingSLAM>();
        addBlocks<FilterImagingSimilarityPSNR>();
        addBlocks<FilterImagingSimilarityMSSIM>();
        addBlocks<FilterImagingSimilarityNormL1>();
        addBlocks<FilterImagingSobel>();
        addBlocks<FilterImagingSolvePnP>();
        addBlocks<FilterImagingSolvePnPRansac>();
        addBlocks<FilterImagingSplit>();
        addBlocks<FilterImagingSubImage>();
        addBlocks<FilterImagingSubstract>();
        addBlocks<FilterImagingStereoBM>();
        addBlocks<FilterImagingStereoSGBM>();
        addBlocks<FilterImagingTranspose>();
        addBlocks<FilterImagingTestMatGenerator>();
        addBlocks<FilterImagingThreshold>();
        // From here on the rows leave the rough alphabetical order: Any and MatchShapes come after
        // Threshold. Their place is still their registration order.
        addBlocks<FilterImagingExtractCheckerboard>();
        addBlocks<FilterImagingAny>();
        addBlocks<FilterImagingMatchShapes>();
        addBlocks<FilterImagingFindContours>();
        addBlocks<FilterImagingApproxPolyDP>();
        addBlocks<FilterImagingDrawContour>();
        addBlocks<FilterImagingPolyline>();
        addBlocks<FilterImagingWarpAffineTransformation>();
        addBlocks<FilterImagingWarpPerspectiveTransformation>();
        addBlocks<FilterImagingComputePerspectiveTransformation>();
    }
};

} // namespace

// The class lives in an unnamed namespace and cannot be named from another source file, so the
// macro has to stand here, after the definition.
WEFT_BLOCK_PLUGIN(ImagingPlugin)
