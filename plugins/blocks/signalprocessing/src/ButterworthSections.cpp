/*
 * Designs a digital Butterworth low-pass as a cascade, with one column of five coefficients per
 * second-order section and a last first-order column for an odd order.
 */
#include "Weft/Blocks/SignalProcessing/ButterworthSections.h"

#include "Pi.h"

#include <cmath>

namespace Weft
{
namespace Blocks
{

CvxMatrixXd butterworthSections(double relativeCutOff, int order)
{
    using namespace ButterworthRow;
    const double t = std::tan(pi * relativeCutOff / 2.0);
    const double t2 = t * t;
    CvxMatrixXd sections(5, butterworthSectionCount(order));
    const double h = order % 2 == 0 ? 0.5 : 0.0;
    for (int i = 0; i < order / 2; ++i)
    {
        // Order 2 gives c = cos(pi / 4); order 3 gives cos(pi / 3) = 0.5 for its single pair.
        const double c = std::cos((i + 1 - h) * pi / order);
        const double d = t2 + 2.0 * c * t + 1.0;
        // The values must follow the row order of ButterworthRow.
        sections.col(i) << 2.0 * (1.0 - t2) / d, -(t2 - 2.0 * c * t + 1.0) / d, 2.0, 1.0, t2 / d;
    }
    if (order % 2 == 1)
        sections.col(sections.cols() - 1) << (1.0 - t) / (1.0 + t), 0.0, 1.0, 0.0, t / (1.0 + t);
    return sections;
}

} // namespace Blocks
} // namespace Weft
