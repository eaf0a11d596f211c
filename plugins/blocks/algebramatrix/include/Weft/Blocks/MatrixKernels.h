// Single-precision matrix kernels of the embeddable matrix blocks: the sensor
// hub's own C (firmware/blocks), which generated flows call too.
#pragma once

#include "vltn_blocks_matrix.h"

#include <cstddef>

namespace Weft
{
namespace Blocks
{

// Largest sizes the determinant and the inverse accept.
constexpr std::ptrdiff_t MaxDeterminantSize = VLTN_MATRIX_MAX_DETERMINANT;
constexpr std::ptrdiff_t MaxInverseSize = VLTN_MATRIX_MAX_INVERSE;

} // namespace Blocks
} // namespace Weft
