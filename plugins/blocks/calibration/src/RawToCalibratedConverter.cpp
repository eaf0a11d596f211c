/*
 * Applies an affine calibration: the offset, in raw units, is subtracted before the 3x3 gain
 * multiplies.
 */
#include "Weft/Blocks/Calibration/MeasuresConverter.h"

namespace Weft
{
namespace Blocks
{

void RawToCalibratedConverter::convert(const double in[3], double out[3]) const
{
    // Held in a local, so in and out may be the same array.
    const double e[3] = {in[0] - _offset[0], in[1] - _offset[1], in[2] - _offset[2]};
    for (int i = 0; i < 3; ++i)
        out[i] = _gain[i][0] * e[0] + _gain[i][1] * e[1] + _gain[i][2] * e[2];
}

void RawToCalibratedConverter::setGain(const double gain[9])
{
    // Row-major: gain[5] lands in _gain[1][2].
    for (int i = 0; i < 9; ++i)
        _gain[i / 3][i % 3] = gain[i];
}

void RawToCalibratedConverter::setOffset(const double offset[3])
{
    for (int i = 0; i < 3; ++i)
        _offset[i] = offset[i];
}

} // namespace Blocks
} // namespace Weft
