// Two-view geometry from matched point pairs: the fundamental and essential
// matrices, the relative pose they hold, and the pose candidates of a
// fundamental matrix with the camera matrix.
#pragma once

#include "CvMatDeriv_3_1_0.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

// Sends only a single solution, not the stacked ones of the 7-point method.
class FilterImagingFindFundamentalMat : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFindFundamentalMat)
    explicit FilterImagingFindFundamentalMat(const std::string& name);
    void processData() override;

private:
    ImageInputPin _firstImagePoints;
    ImageInputPin _secondImagePoints;
    ImageOutputPin _fundamentalMat;
    ImageOutputPin _mask;
    Core::EnumKeyProperty<int, std::string, 0> _algo;
    Core::ValueProperty<double> _ransacThreshold;
    Core::ValueProperty<double> _correctnessProbability;
};

// The focal length comes as a 1 x 1 double, the principal point as 1 x 2.
class FilterImagingFindEssentialMat : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingFindEssentialMat)
    explicit FilterImagingFindEssentialMat(const std::string& name);
    void processData() override;

private:
    ImageInputPin _firstImagePoints;
    ImageInputPin _secondImagePoints;
    ImageInputPin _focal;
    ImageInputPin _principalPoint;
    ImageOutputPin _essentialMat;
    ImageOutputPin _mask;
    Core::EnumKeyProperty<int, std::string, 0> _algo;
    Core::ValueProperty<double> _ransacThreshold;
    Core::ValueProperty<double> _correctnessProbability;
};

class FilterImagingRecoverPose : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterImagingRecoverPose)
    explicit FilterImagingRecoverPose(const std::string& name);
    void processData() override;

private:
    ImageInputPin _essentialMatrix;
    ImageInputPin _firstImagePoints;
    ImageInputPin _secondImagePoints;
    ImageOutputPin _r;
    ImageOutputPin _t;
    ImageOutputPin _mask;
    Core::ValueProperty<double> _focal;
    Core::ValueProperty<double> _xCenter;
    Core::ValueProperty<double> _yCenter;
};

// The four rotations and the translation direction of E = K^T F K, by a
// plain decomposition: no singular value or sign is corrected. Its type
// name is not its class name.
class FilterImagingFundamentalMatToPose : public Core::Filter
{
public:
    static const char* getTypeName() { return "FundamentalMatToCameraMatrix"; }
    const char* getType() const override { return getTypeName(); }
    explicit FilterImagingFundamentalMatToPose(const std::string& name);
    void processData() override;

private:
    ImageInputPin _cameraCalibrationMatrix;
    ImageInputPin _fundamentalMatrix;
    ImageOutputPin _pose;
    ImageOutputPin _r;
    ImageOutputPin _r2;
    ImageOutputPin _r3;
    ImageOutputPin _r4;
    ImageOutputPin _t;
};

} // namespace Blocks
} // namespace Weft
