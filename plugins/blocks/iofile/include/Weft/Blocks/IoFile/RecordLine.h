// The text of one recorded matrix: its elements in row-major order in
// scientific notation.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{

// Elements separated by tabs, precision digits after the point; with
// trailingTab each element is followed by a tab, the last one too.
std::string recordElements(const CvxMatrixXd& matrix, int precision, bool trailingTab);

// Fixed notation with the given digits after the point.
std::string recordTime(double time, int digits);

} // namespace Blocks
} // namespace Weft
