// The Butterworth low-pass as a cascade of sections, by the bilinear
// transform with pre-warping: one column per section, rows A1, A2 (feedback
// weights of the section's value one and two steps back), B1, B2 (numerator
// weights of the same) and G (the section's gain). Every section has gain 1
// at zero frequency.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

namespace ButterworthRow
{
enum : Eigen::Index
{
    A1 = 0,
    A2 = 1,
    B1 = 2,
    B2 = 3,
    G = 4
};
} // namespace ButterworthRow

// order / 2 second-order sections, then a first-order one for an odd order;
// relativeCutOff is a fraction of the Nyquist frequency.
CvxMatrixXd butterworthSections(double relativeCutOff, int order);

// The number of sections of an order.
inline int butterworthSectionCount(int order)
{
    return order / 2 + order % 2;
}

} // namespace Blocks
} // namespace Weft
