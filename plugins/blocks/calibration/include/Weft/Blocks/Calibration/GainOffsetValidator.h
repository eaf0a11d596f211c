// Judges a gain and offset pair: its diagonal near a typical gain, and the
// diagonal, offset and below-diagonal elements close to the previous pair's.
// Every pair becomes the previous one, passed or not.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

class GainOffsetValidator
{
public:
    GainOffsetValidator();

    void configure(double typicalGain, double gainTolerance, double gainChangeTolerance,
                   double offsetChangeTolerance, double crossAxisChangeTolerance,
                   bool useNormalized);
    // gain 3 x 3, offset three elements.
    bool validate(const CvxMatrixXd& gain, const CvxMatrixXd& offset);
    // Gain level, gain change, offset change, cross-axis change.
    void getFlags(bool flags[4]) const;

private:
    double _typicalGain = 0.005;
    double _gainTolerance = 0.001;
    double _gainChangeTolerance = 0.01;
    double _offsetChangeTolerance = 0.1;
    double _crossAxisChangeTolerance = 1e-6;
    bool _flags[4] = {false, false, false, false};
    bool _useNormalized = false;
    CvxMatrixXd _previousGain;
    CvxMatrixXd _previousNormalizedGain;
    CvxMatrixXd _previousOffset;
};

} // namespace Blocks
} // namespace Weft
