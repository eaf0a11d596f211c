// The one value of pi the filter designers share.
#pragma once

namespace Weft
{
namespace Blocks
{
constexpr double pi = 3.14159265358979323846;
} // namespace Blocks
} // namespace Weft
