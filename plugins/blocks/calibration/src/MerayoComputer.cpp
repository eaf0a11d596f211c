/*
 * Fits an ellipsoid to raw three-axis samples and delivers a lower triangular gain and an offset
 * meant to bring them to a norm near 1. compute() works in a fixed order of saturation test,
 * thinning, fit, triangular conversion and grading, and returns the code of the first step that
 * fails. Without the extra checks, saturation and grading are skipped and noise keeps the caller's
 * value.
 */
#include "Weft/Blocks/Calibration/MerayoComputer.h"

#include "ArrayBlocks/RunningComputers.h"
#include "Weft/Blocks/Calibration/EllipsoidFit.h"
#include "Weft/Blocks/Calibration/MeasuresConverter.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

using ArrayBlocks::StatisticsComputer;

void MerayoComputer::setCapAngle(double angle)
{
    // The angle is in radians. Its cosine is stored because grade() compares it with calibrated
    // coordinates.
    _capCosine = std::cos(angle);
}

// The maximum comes first, a swap that the compiler would not notice as both are doubles.
void MerayoComputer::setSaturationThresholds(double maximum, double minimum)
{
    _saturationMax = maximum;
    _saturationMin = minimum;
}

int MerayoComputer::compute(const CvxMatrixXd& samples, CvxMatrixXd& gain, CvxMatrixXd& offset,
                            double& noise) const
{
    if (samples.size() == 0 || samples.cols() < 3)
        return NoData;
    if (_extraChecks && isSaturated(samples))
        return Saturated;
    const CvxMatrixXd fitSet = subsample(samples);
    // Results stay in locals until every check has passed, which keeps the caller's matrices
    // intact on failure.
    CvxMatrixXd upperGain;
    CvxMatrixXd fittedOffset;
    if (!EllipsoidFit::fit(fitSet, _iterations, upperGain, fittedOffset))
        return FitFailed;
    const CvxMatrixXd lowerGain = EllipsoidFit::toLowerTriangular(upperGain);
    // The conversion divides by pivots that rounding can bring to 0.
    if (!lowerGain.allFinite())
        return FitFailed;
    if (_extraChecks)
    {
        double spread = 0;
        const int code = grade(fitSet, samples, lowerGain, fittedOffset, spread);
        if (code != Success)
            return code;
        noise = spread;
    }
    gain = lowerGain;
    offset = fittedOffset;
    return Success;
}

bool MerayoComputer::isSaturated(const CvxMatrixXd& samples) const
{
    // Only the first three columns count, and a value equal to a threshold is not saturated.
    for (Eigen::Index c = 0; c < 3; ++c)
        if (samples.col(c).minCoeff() < _saturationMin)
            return true;
    for (Eigen::Index c = 0; c < 3; ++c)
        if (samples.col(c).maxCoeff() > _saturationMax)
            return true;
    return false;
}

CvxMatrixXd MerayoComputer::subsample(const CvxMatrixXd& samples) const
{
    const Eigen::Index n = samples.rows();
    // A count of 0 or less, or one that the samples do not exceed, means that all rows are used.
    if (_nestedNbItems <= 0 || _nestedNbItems >= n)
        return samples;
    // The integer step can keep more rows than asked for, never fewer: 2501 rows with 900 wanted
    // give step 2 and 1251 rows. The size below is rounded up because row 0 is always kept.
    const Eigen::Index step = n / _nestedNbItems;
    CvxMatrixXd kept((n + step - 1) / step, samples.cols());
    for (Eigen::Index i = 0, row = 0; row < n; ++i, row += step)
        kept.row(i) = samples.row(row);
    return kept;
}

// Axis coverage is judged on the rows used for the fit, the norms on all samples, so rows left out
// by subsample() still test the result.
int MerayoComputer::grade(const CvxMatrixXd& fitSet, const CvxMatrixXd& samples,
                          const CvxMatrixXd& gain, const CvxMatrixXd& offset, double& noise) const
{
    RawToCalibratedConverter converter;
    converter.setGain(gain.data());
    converter.setOffset(offset.data());
    StatisticsComputer axes[3];
    double calibrated[3];
    for (Eigen::Index i = 0; i < fitSet.rows(); ++i)
    {
        const double raw[3] = {fitSet(i, 0), fitSet(i, 1), fitSet(i, 2)};
        converter.convert(raw, calibrated);
        for (int a = 0; a < 3; ++a)
            axes[a].update(calibrated[a]);
    }
    StatisticsComputer norms;
    for (Eigen::Index i = 0; i < samples.rows(); ++i)
    {
        const double raw[3] = {samples(i, 0), samples(i, 1), samples(i, 2)};
        converter.convert(raw, calibrated);
        norms.update(std::sqrt(calibrated[0] * calibrated[0] + calibrated[1] * calibrated[1] +
                               calibrated[2] * calibrated[2]));
    }
    const double mean = norms.getMean();
    const double spread = norms.getStandardDeviation();
    // The accepted interval is centred on 1: a tolerance of 1.05 allows means from 0.95 to 1.05.
    if (mean > _meanNormTol || mean < 2 - _meanNormTol)
        return MeanNormOutOfRange;
    if (spread > _stdNormTol)
        return NormSpreadTooLarge;
    for (int a = 0; a < 3; ++a)
    {
        // Some sample must reach the cap around each end of each axis; at 45 degrees that means a
        // coordinate of at least about 0.707, or -0.707 at the other end. Adding 2 * a relies on
        // the codes being laid out as minus and plus pairs in axis order.
        if (axes[a].getMinimum() > -_capCosine)
            return NoMinusX + 2 * a;
        if (axes[a].getMaximum() < _capCosine)
            return NoPlusX + 2 * a;
    }
    noise = spread;
    return Success;
}

} // namespace Blocks
} // namespace Weft
