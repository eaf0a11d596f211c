// Matrices whose size comes from a record or a text: the size is bounded
// before anything is allocated, and a failed allocation drops the data.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

const std::int64_t maxDataElements = 2147483647;

// Makes out a rows x cols matrix of zeros. False, with out unchanged, for a
// negative size, more than maxDataElements elements, or an allocation that
// fails (logged once with the block's name).
bool zeroMatrixFromData(CvxMatrixXd& out, std::int64_t rows, std::int64_t cols,
                        const std::string& block);

} // namespace Blocks
} // namespace Weft
