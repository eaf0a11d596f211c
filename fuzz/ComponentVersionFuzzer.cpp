// Version texts: whatever is read keeps its text, fits the packed form and
// reads back the same from the numbers and suffix; ordering stays a strict
// order. The input holds two texts separated by a line feed.
#include "FuzzCheck.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>

#include <cstddef>
#include <cstdint>
#include <string>

using Weft::Core::ComponentVersion;

namespace
{

bool read(const std::string& text, ComponentVersion& version)
{
    try
    {
        version = ComponentVersion(text);
        return true;
    }
    catch (const Poco::RangeException&)
    {
        return false;
    }
    catch (const Poco::SyntaxException&)
    {
        return false;
    }
}

void checkOne(const std::string& text, const ComponentVersion& version)
{
    FUZZ_CHECK(version.toString() == text);
    FUZZ_CHECK(version.toNumber() <= 0xFFFFFFu);
    FUZZ_CHECK(version == ComponentVersion(version.toNumber(), version.getSuffix()));
    // The suffix follows a separator, which reading takes off again.
    const ComponentVersion again(ComponentVersion::formatVersion(
        version.toNumber(), version.getSuffix().empty() ? "" : "-" + version.getSuffix()));
    FUZZ_CHECK(again == version);
    FUZZ_CHECK(!(version < version));
    FUZZ_CHECK(version.toStrippedSuffix().isEqual(version, true));
    FUZZ_CHECK(version.toStrippedPatch().getPatch() == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string first = input.substr(0, split);
    const std::string second = split == std::string::npos ? std::string() : input.substr(split + 1);

    ComponentVersion a;
    ComponentVersion b;
    const bool hasA = read(first, a);
    const bool hasB = read(second, b);
    if (hasA)
        checkOne(first, a);
    if (hasB)
        checkOne(second, b);
    if (hasA && hasB)
    {
        FUZZ_CHECK(!(a < b && b < a));
        FUZZ_CHECK((a == b) == (!(a < b) && !(b < a)));
        FUZZ_CHECK(a.isEqual(b, true) == (a.toNumber() == b.toNumber()));
    }
    return 0;
}
