// Where the erode blocks cut: the band of rows (or columns) they keep, and the
// pass both blocks share once each has worked out its two bands.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

// Rows (or columns) first to first + count - 1; a count of 0 or less keeps nothing.
struct ErodeBand
{
    Eigen::Index first = 0;
    Eigen::Index count = 0;
};

// Removes before and after lines of size, but keeps at least minimum lines
// (all of them when minimum exceeds size), widening around the eroded band
// as far as the edges allow. Nothing is kept when the erosion takes every
// line and no minimum is set.
ErodeBand absoluteErodeBand(Eigen::Index size, int before, int after, int minimum);

// Removes the percentages before and after of size, each rounded to whole
// lines; the band's start depends on before alone, and the band always lies
// inside size.
ErodeBand relativeErodeBand(Eigen::Index size, double before, double after);

// Sends the kept block of value with time, or, when a band keeps nothing, a
// 0 x 0 matrix if forwardEmpty and nothing otherwise.
void sendErodedBlock(Core::OutputPin<CvxMatrixXd>& out, const CvxMatrixXd& value, double time,
                     const ErodeBand& rows, const ErodeBand& cols, bool forwardEmpty);

} // namespace Blocks
} // namespace Weft
