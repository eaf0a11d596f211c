// Geometry from point correspondences: the pose of a calibrated camera from
// 3-D to 2-D points, plainly or robustly, the projection of 3-D points, and
// the homography or the affine transform between two point sets.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Imaging/ImageBlockShapes.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

namespace Imaging
{

// OpenCV's pose methods, which the label positions are.
enum class PnPAlgo
{
    Iterative = 0,
    EPnP = 1,
    P3P = 2
};

// The pose blocks' four inputs. Point lists of the wrong shape are dropped
// and the camera values kept, unconsumed, for the next pair.
class PnPBlock : public Core::Filter
{
public:
    void processData() override;

protected:
    explicit PnPBlock(const std::string& name);
    virtual bool acceptsPoints(const cv::Mat& objectPoints, const cv::Mat& imagePoints) const = 0;
    virtual void solve(const cv::Mat& objectPoints, const cv::Mat& imagePoints,
                       const cv::Mat& cameraMatrix, const cv::Mat& distortionCoeff) = 0;
    // The labels of the method property.
    static void addAlgoLabels(const Core::EnumEnumProperty<PnPAlgo, std::string>& algo);

private:
    ImageInputPin _objectPoints;
    ImageInputPin _imagePoints;
    ImageInputPin _cameraMatrix;
    ImageInputPin _distortionCoeff;
};

} // namespace Imaging

class FilterImagingSolvePnP : public Imaging::PnPBlock
{
public:
    using Algo = Imaging::PnPAlgo;

    WEFT_BLOCK_TYPE(FilterImagingSolvePnP)
    explicit FilterImagingSolvePnP(const std::string& name);

private:
    bool acceptsPoints(const cv::Mat& objectPoints, const cv::Mat& imagePoints) const override;
    void solve(const cv::Mat& objectPoints, const cv::Mat& imagePoints, const cv::Mat& cameraMatrix,
               const cv::Mat& distortionCoeff) override;

    ImageOutputPin _rotationVector;
    ImageOutputPin _translationVector;
    Core::EnumEnumProperty<Algo, std::string> _algo;
    Core::ValueProperty<bool> _useExtrinsicGuess;
};

// The pose from the largest consistent subset, with the indices of its points.
class FilterImagingSolvePnPRansac : public Imaging::PnPBlock
{
public:
    using Algo = Imaging::PnPAlgo;

    WEFT_BLOCK_TYPE(FilterImagingSolvePnPRansac)
    explicit FilterImagingSolvePnPRansac(const std::string& name);

private:
    bool acceptsPoints(const cv::Mat& objectPoints, const cv::Mat& imagePoints) const override;
    void solve(const cv::Mat& objectPoints, const cv::Mat& imagePoints, const cv::Mat& cameraMatrix,
               const cv::Mat& distortionCoeff) override;

    ImageOutputPin _rotationVectors;
    ImageOutputPin _translationVectors;
    ImageOutputPin _inliners;
    Core::ValueProperty<int> _nbIterations;
    // Kept for stored flows; it never was a usable confidence.
    Core::ValueProperty<int> _minInlinersCount;
    Core::ValueProperty<double> _reprojectionError;
    Core::EnumEnumProperty<Algo, std::string> _algo;
};

class FilterImagingProjectPoints : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingProjectPoints)
    explicit FilterImagingProjectPoints(const std::string& name);
    void processData() override;

private:
    ImageInputPin _points;
    ImageInputPin _rvec;
    ImageInputPin _tvec;
    ImageInputPin _cameraMatrix;
    ImageInputPin _distortionCoeff;
    ImageOutputPin _projectedPoints;
};

class FilterImagingFindHomography : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFindHomography)
    explicit FilterImagingFindHomography(const std::string& name);
    void processData() override;

private:
    ImageInputPin _srcPoints;
    ImageInputPin _dstPoints;
    ImageOutputPin _homography;
    ImageOutputPin _mask;
    Core::EnumKeyProperty<int, std::string, 0> _algo;
    Core::ValueProperty<double> _ransacReprojThreshold;
};

// The affine transform (or, without "fullAffine", the similarity) taking one
// point set onto another; empty when there is none.
class FilterImagingEstimateRigidTransform : public Imaging::TwoImageBlock
{
public:
    WEFT_BLOCK_TYPE(FilterImagingEstimateRigidTransform)
    explicit FilterImagingEstimateRigidTransform(const std::string& name);

private:
    bool compute(const cv::Mat& first, const cv::Mat& second, ImageOutputPin& out) override;

    Core::ValueProperty<bool> _fullAffine;
};

} // namespace Blocks
} // namespace Weft
