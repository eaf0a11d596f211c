/*
 * Turns the properties beside a user library into function names and sized pin lists.
 * readLibraryManifest loads the file and hands it to parseLibraryManifest, which walks the inputs
 * and then the outputs with one running element total, so both sides share a single limit. A pin
 * line that cannot be used ends the parse with an exception, and no partial result is returned.
 */
#include "Weft/Blocks/CSharedLib/LibraryManifest.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/Path.h>
#include <Poco/Util/PropertyFileConfiguration.h>

#include <algorithm>
#include <climits>
#include <sstream>

namespace Weft
{
namespace Blocks
{
namespace CSharedLib
{

namespace
{

Poco::DataFormatException badLine(const std::string& key)
{
    return Poco::DataFormatException(key + " description format is not: \"name row col\"");
}

// Adds the pin's size to elements, the total of the pins accepted so far. Once a 16384 x 16384 pin
// is counted, even a 1 x 1 pin is refused.
PinLine parsePinLine(const std::string& key, const std::string& value, std::int64_t& elements)
{
    std::istringstream fields(value);
    std::string name;
    long long rows = 0;
    long long cols = 0;
    // Fails on a missing or non-numeric field. Words after the third are not read.
    if (!(fields >> name >> rows >> cols))
        throw badLine(key);
    // Checked one by one, so that the product cannot overflow.
    if (rows < 1 || cols < 1 || rows > maxManifestElements || cols > maxManifestElements ||
        rows * cols > maxManifestElements - elements)
        throw badLine(key);
    elements += rows * cols;
    return {name, int(rows), int(cols)};
}

// usedNames is a copy, so an input and an output may share a name.
std::vector<PinLine> parsePins(const Poco::Util::AbstractConfiguration& manifest,
                               const std::string& side, std::vector<std::string> usedNames,
                               std::int64_t& elements)
{
    std::vector<PinLine> pins;
    // Numbers start at 0 or 1, and the first one missing ends the list: input-2 after input-0 is
    // not read.
    const int first = manifest.has(side + "-0") ? 0 : 1;
    for (int k = first;; ++k)
    {
        const std::string key = side + "-" + std::to_string(k);
        if (!manifest.has(key))
            break;
        PinLine pin = parsePinLine(key, manifest.getString(key), elements);
        // A second pin of one name could never be linked.
        if (std::find(usedNames.begin(), usedNames.end(), pin.name) != usedNames.end())
            throw Poco::DataFormatException(key + " names the pin '" + pin.name + "' again");
        usedNames.push_back(pin.name);
        pins.push_back(std::move(pin));
    }
    return pins;
}

} // namespace

std::string manifestPathOf(const std::string& libraryPath)
{
    Poco::Path path(libraryPath, Poco::Path::PATH_UNIX);
    path.setFileName("manifest.txt");
    return path.toString(Poco::Path::PATH_UNIX);
}

LibraryManifest parseLibraryManifest(const Poco::Util::AbstractConfiguration& manifest)
{
    LibraryManifest parsed;
    parsed.initialize = manifest.getString("symbol-initialize", "");
    parsed.terminate = manifest.getString("symbol-terminate", "");
    // Without a default, a missing symbol-step throws NotFoundException.
    parsed.step = manifest.getString("symbol-step");
    std::int64_t elements = 0;
    parsed.inputs = parsePins(manifest, "input", {}, elements);
    // The block has an output "perf" of its own, so the manifest may not name another.
    parsed.outputs = parsePins(manifest, "output", {"perf"}, elements);
    return parsed;
}

LibraryManifest readLibraryManifest(const std::string& path)
{
    Poco::AutoPtr<Poco::Util::PropertyFileConfiguration> manifest(
        new Poco::Util::PropertyFileConfiguration(path));
    return parseLibraryManifest(*manifest);
}

} // namespace CSharedLib
} // namespace Blocks
} // namespace Weft
