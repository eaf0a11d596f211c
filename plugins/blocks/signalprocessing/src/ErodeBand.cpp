#include "Weft/Blocks/SignalProcessing/ErodeBand.h"

#include <algorithm>
#include <cmath>

namespace Weft
{
namespace Blocks
{

ErodeBand absoluteErodeBand(Eigen::Index size, int before, int after, int minimum)
{
    if (size <= 0 || (size <= before + after && minimum == 0))
        return {};
    const Eigen::Index remaining = size - before - after;
    const Eigen::Index kept = std::min<Eigen::Index>(minimum, size);
    ErodeBand band;
    band.count = std::max(remaining, kept);
    if (remaining >= minimum)
    {
        band.first = before;
        return band;
    }
    // The deficit goes half above and half below, the odd line above.
    const double half = static_cast<double>(minimum - remaining) * 0.5;
    const auto above = static_cast<Eigen::Index>(std::ceil(half));
    const auto below = static_cast<Eigen::Index>(std::floor(half));
    const bool aboveFits = above <= before;
    const bool belowFits = below <= after;
    if (aboveFits && belowFits)
        band.first = before - above;
    else if (aboveFits)
        band.first = size - kept;
    else
        band.first = 0;
    return band;
}

ErodeBand relativeErodeBand(Eigen::Index size, double before, double after)
{
    const auto lines = static_cast<double>(size);
    const double keptReal = lines * (100.0 - before - after) / 100.0;
    ErodeBand band;
    band.count = static_cast<Eigen::Index>(std::floor(keptReal + 0.5));
    if (size <= 0 || band.count <= 0)
        return {};
    band.first = static_cast<Eigen::Index>(std::floor(lines * before / 100.0 + 0.5));
    // A count rounded up from an exact half gives the extra line at the start.
    if (keptReal - std::floor(keptReal) == 0.5)
        band.first = std::max<Eigen::Index>(band.first - 1, 0);
    // The two roundings may together pass the end (125 lines less 35.6 %
    // gives 80.50000000000001 and 44.5): exact arithmetic ends at the edge.
    if (band.first + band.count > size)
        band.first = size - band.count;
    return band;
}

void sendErodedBlock(Core::OutputPin<CvxMatrixXd>& out, const CvxMatrixXd& value, double time,
                     const ErodeBand& rows, const ErodeBand& cols, bool forwardEmpty)
{
    if (rows.count <= 0 || cols.count <= 0)
    {
        if (!forwardEmpty)
            return;
        out.data().resize(0, 0);
    }
    else
        out.data() = value.block(rows.first, cols.first, rows.count, cols.count);
    out.flush(time);
}

} // namespace Blocks
} // namespace Weft
