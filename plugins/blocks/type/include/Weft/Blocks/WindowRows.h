// Row moves shared by the window blocks, done in place.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

// Moves the window's rows up and appends the first `count` rows of `value`
// (same column count) at the bottom; when more rows come than the window
// holds, the newest fill it.
void pushRows(CvxMatrixXd& window, const CvxMatrixXd& value, Eigen::Index count);

} // namespace Blocks
} // namespace Weft
