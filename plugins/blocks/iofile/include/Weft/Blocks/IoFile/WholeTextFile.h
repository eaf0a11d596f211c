// Whole-file reads of the text file blocks.
#pragma once

#include <string>

namespace Weft
{
namespace Blocks
{

// The bytes of a regular file. Poco::FileException when it is missing or
// unreadable; Poco::OpenFileException "<path> is not a regular file" for
// FIFOs, devices and folders (read whole, they block or never end) and
// "<path> is too large to hold" when memory runs out.
std::string readWholeTextFile(const std::string& path);

} // namespace Blocks
} // namespace Weft
