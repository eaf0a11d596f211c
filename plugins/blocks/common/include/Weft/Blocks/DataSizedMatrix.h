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

// The most elements a block takes from a size read in a record, a text or a
// format (512 MB of doubles): eleven bytes of input must not cost gigabytes.
constexpr std::int64_t maxDataElements = std::int64_t(1) << 26;

// Makes out a rows x cols matrix of zeros. False, with out unchanged, for a
// negative size, more than maxDataElements elements, or an allocation that
// fails; the last two are logged once with the block's name.
bool zeroMatrixFromData(CvxMatrixXd& out, std::int64_t rows, std::int64_t cols,
                        const std::string& block);

} // namespace Blocks
} // namespace Weft
