// Turns a batch of raw three-axis samples into a calibration, a gain G and an
// offset c with G (raw - c) on the unit sphere, and grades it: saturation
// before the fit, the mean and spread of the calibrated norms and the
// coverage of the six axis directions after it. Each compute() stands alone.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <limits>

namespace Weft
{
namespace Blocks
{

class MerayoComputer
{
public:
    // Result codes of compute(); 2 is the blocks' own "collecting".
    enum Code
    {
        Success = 1,
        Collecting = 2,
        NoData = 3,
        FitFailed = 5,
        MeanNormOutOfRange = 6,
        NormSpreadTooLarge = 7,
        NoMinusX = 8,
        NoPlusX = 9,
        NoMinusY = 10,
        NoPlusY = 11,
        NoMinusZ = 12,
        NoPlusZ = 13,
        Saturated = 14,
    };

    MerayoComputer() = default;
    virtual ~MerayoComputer() = default;

    void setNestedNbItems(int count) { _nestedNbItems = count; }
    void setExtraChecks(bool on) { _extraChecks = on; }
    void setMeanNormTol(double tolerance) { _meanNormTol = tolerance; }
    void setStdNormTol(double tolerance) { _stdNormTol = tolerance; }
    // radians; the cosine is kept.
    void setCapAngle(double angle);
    void setSaturationThresholds(double maximum, double minimum);

    // samples: N rows, x, y, z in the first three columns. On Success writes
    // gain (3 x 3, lower triangular), offset (3 x 1) and, with the extra
    // checks, noise; any other code leaves all three untouched.
    int compute(const CvxMatrixXd& samples, CvxMatrixXd& gain, CvxMatrixXd& offset,
                double& noise) const;

private:
    bool isSaturated(const CvxMatrixXd& samples) const;
    CvxMatrixXd subsample(const CvxMatrixXd& samples) const;
    int grade(const CvxMatrixXd& fitSet, const CvxMatrixXd& samples, const CvxMatrixXd& gain,
              const CvxMatrixXd& offset, double& noise) const;

    int _iterations = 3;
    int _nestedNbItems = 0;
    bool _extraChecks = true;
    double _capCosine = 0.707;
    double _meanNormTol = 1.05;
    double _stdNormTol = 0.07;
    double _saturationMax = std::numeric_limits<double>::max();
    double _saturationMin = -std::numeric_limits<double>::max();
};

} // namespace Blocks
} // namespace Weft
