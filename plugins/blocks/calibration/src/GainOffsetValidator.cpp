/*
 * Judges a freshly computed 3x3 gain and three-element offset against a typical gain and against
 * the values kept from the preceding call. validate() replaces those kept values whatever the
 * verdict, so a rejected calibration still becomes the reference for the next one. The constructor
 * seeds the references that the first call compares with, and getFlags() gives the four partial
 * results of the latest call.
 */
#include "Weft/Blocks/Calibration/GainOffsetValidator.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

GainOffsetValidator::GainOffsetValidator()
    : _previousGain(0.005 * CvxMatrixXd::Identity(3, 3)),
      _previousNormalizedGain(CvxMatrixXd::Identity(3, 3)), _previousOffset(CvxMatrixXd::Zero(3, 1))
{
}

void GainOffsetValidator::configure(double typicalGain, double gainTolerance,
                                    double gainChangeTolerance, double offsetChangeTolerance,
                                    double crossAxisChangeTolerance, bool useNormalized)
{
    _typicalGain = typicalGain;
    _gainTolerance = gainTolerance;
    _gainChangeTolerance = gainChangeTolerance;
    _offsetChangeTolerance = offsetChangeTolerance;
    _crossAxisChangeTolerance = crossAxisChangeTolerance;
    _useNormalized = useNormalized;
}

bool GainOffsetValidator::validate(const CvxMatrixXd& gain, const CvxMatrixXd& offset)
{
    // A zero (0,0) makes the normalised gain non-finite: every test on it
    // fails, as comparisons with NaN are false.
    const CvxMatrixXd normalized = gain * (1.0 / gain(0, 0));
    const CvxMatrixXd& current = _useNormalized ? normalized : gain;
    CvxMatrixXd& previous = _useNormalized ? _previousNormalizedGain : _previousGain;
    bool level = true, change = true, offsetChange = true;
    for (Eigen::Index i = 0; i < 3; ++i)
    {
        level = level && std::abs(current(i, i) - _typicalGain) < _gainTolerance;
        change = change && std::abs(current(i, i) - previous(i, i)) < _gainChangeTolerance;
        // Read through data(), so a 1x3 and a 3x1 offset are treated alike.
        offsetChange = offsetChange && std::abs(offset.data()[i] - _previousOffset.data()[i]) <
                                           _offsetChangeTolerance;
    }
    const CvxMatrixXd difference = current - previous;
    // Looks only at the three entries below the diagonal; those above it take no part in the
    // verdict.
    const bool crossAxis = std::abs(difference(1, 0)) < _crossAxisChangeTolerance &&
                           std::abs(difference(2, 0)) < _crossAxisChangeTolerance &&
                           std::abs(difference(2, 1)) < _crossAxisChangeTolerance;
    // Refreshes the reference of the selected mode only. The other one keeps its older value,
    // which is what the first call after a change of useNormalized compares with.
    previous = current;
    _previousOffset = offset;
    _flags[0] = level;
    _flags[1] = change;
    _flags[2] = offsetChange;
    _flags[3] = crossAxis;
    return level && change && offsetChange && crossAxis;
}

void GainOffsetValidator::getFlags(bool flags[4]) const
{
    for (int i = 0; i < 4; ++i)
        flags[i] = _flags[i];
}

} // namespace Blocks
} // namespace Weft
