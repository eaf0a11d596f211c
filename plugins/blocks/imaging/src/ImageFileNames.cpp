/*
 * Builds file names for images from folders, counters and suffixes, with forward slashes as
 * separators, and converts floating-point values to int where they fit.
 */
#include "Weft/Blocks/Imaging/ImageFileNames.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

void setUpFileName(const Core::FileNameProperty& property, bool input, bool directory)
{
    property.setExpandVariables(true);
    property.setFilter("*");
    property.setIsInput(input);
    property.setIsDirectory(directory);
}

std::string storedPath(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

std::string paddedNumber(int counter, int digits)
{
    std::string number = std::to_string(counter);
    // The width is a minimum: 7 with three digits gives "007", while 1234 stays whole. Clamping
    // turns negative widths into 0 and limits the padding.
    const std::size_t width = static_cast<std::size_t>(std::clamp(digits, 0, maxDigits));
    if (number.size() < width)
        number.insert(0, width - number.size(), '0');
    return number;
}

std::string seriesName(const std::string& folder, const std::string& first,
                       const std::string& number, const std::string& last)
{
    return storedPath(folder) + "/" + first + number + last;
}

std::string suffixedName(const std::string& base, int suffix)
{
    // Unifying the separators first lets the search below look for '/' alone.
    const std::string path = storedPath(base);
    const std::size_t slash = path.rfind('/');
    const std::size_t componentStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a folder name starts no extension. "a/img.png" with suffix 2 gives "a/img_2.png",
    // but "a.b/img" gives "a.b/img_2".
    if (dot == std::string::npos || dot < componentStart)
        dot = path.size();
    return path.substr(0, dot) + "_" + std::to_string(suffix) + path.substr(dot);
}

std::optional<int> truncatedInt(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Truncating before the range test keeps values such as 2147483647.5, which becomes the
    // largest int; -3.9 becomes -3. NaN and infinities were already turned away.
    const double truncated = std::trunc(value);
    if (truncated < std::numeric_limits<int>::min() || truncated > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(truncated);
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
