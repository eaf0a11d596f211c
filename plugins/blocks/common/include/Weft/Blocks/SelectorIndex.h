// The index a selector value picks, for the blocks that route by a number
// taken from data.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <climits>
#include <cmath>

namespace Weft
{
namespace Blocks
{

// Truncates toward zero. NaN, infinities and values outside int give -1, which
// no pin has, so the value is dropped until a usable selector comes.
inline int toSelectorIndex(double selector)
{
    if (!std::isfinite(selector))
        return -1;
    const double truncated = std::trunc(selector);
    if (truncated < static_cast<double>(INT_MIN) || truncated > static_cast<double>(INT_MAX))
        return -1;
    return static_cast<int>(truncated);
}

// An empty selector keeps the current index.
inline void updateSelectorIndex(const CvxMatrixXd& selector, int& index)
{
    if (selector.size() > 0)
        index = toSelectorIndex(selector(0, 0));
}

} // namespace Blocks
} // namespace Weft
