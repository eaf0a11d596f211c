// The "manifest.txt" beside a user library: the names of its functions and
// its pins, as a Poco property file. Pin keys are "input-k" and "output-k",
// numbered from 0 (when "input-0" exists) or else from 1, up to the first gap;
// each value is "name row col".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Poco
{
namespace Util
{
class AbstractConfiguration;
}
} // namespace Poco

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

// The most doubles all of a manifest's pins hold together (2 GB): the sizes
// come from a file, and each pin's matrix is allocated when it is read.
constexpr std::int64_t maxManifestElements = std::int64_t(1) << 28;

struct PinLine
{
    std::string name;
    int rows;
    int cols;
};

struct LibraryManifest
{
    std::string step;
    std::string initialize; // empty: none
    std::string terminate;  // empty: none
    std::vector<PinLine> inputs;
    std::vector<PinLine> outputs;
};

// The manifest file of the library at libraryPath: "manifest.txt" in its folder.
std::string manifestPathOf(const std::string& libraryPath);

// Poco::NotFoundException without "symbol-step"; Poco::DataFormatException
// "<key> description format is not: \"name row col\"" for a pin line that
// does not read as a word and two integers, has a size below 1, or brings the
// pins above maxManifestElements; the same exception naming the key for a
// pin name already used on its side (outputs include "perf").
LibraryManifest parseLibraryManifest(const Poco::Util::AbstractConfiguration& manifest);

// Reads the file; Poco's file exceptions when it is missing or unreadable.
LibraryManifest readLibraryManifest(const std::string& path);

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
