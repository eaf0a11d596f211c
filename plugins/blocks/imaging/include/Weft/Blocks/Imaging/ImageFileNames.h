// How the image file blocks form file names: stored names may use '\' as
// the separator, new parts are joined with '/'.
#pragma once

#include "Weft/Core/FileNameProperty.h"

#include <optional>
#include <string>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

// A file name property of an image file block: variables expanded, any
// file, the name of a file to read (input), of a folder, or else of a file
// to write.
void setUpFileName(const Core::FileNameProperty& property, bool input, bool directory);

// The most leading zeros a number in a file name gets.
const int maxDigits = 32;

// name with every '\' read as a separator.
std::string storedPath(std::string name);

// counter in decimal, padded on the left with '0' to digits characters
// (at most maxDigits); a longer number is kept whole.
std::string paddedNumber(int counter, int digits);

// folder/<first><number><last>.
std::string seriesName(const std::string& folder, const std::string& first,
                       const std::string& number, const std::string& last);

// base with "_<suffix>" before the extension of its last component:
// "dir/shot.png" and 12 give "dir/shot_12.png", "out.d/frame" gives "out.d/frame_12".
std::string suffixedName(const std::string& base, int suffix);

// value as an int truncated toward zero, or nothing when it is not finite or
// does not fit.
std::optional<int> truncatedInt(double value);

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
