// An event record decoded by its data format into a matrix value.
#pragma once

#include "Util/DataFormat.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <cstddef>
#include <cstdint>

namespace Hub
{

// matrix becomes 1 x (values decoded), the values as doubles in order;
// returns the bytes consumed.
std::size_t decodeToMatrix(const std::uint8_t* bytes, std::size_t size, CvxMatrixXd& matrix,
                           const Util::DataFormat& format);

} // namespace Hub
