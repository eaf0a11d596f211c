// Version of a component (the engine, a plug-in, the GUI core): major.minor.patch
// packed as major * 65536 + minor * 256 + patch, with an optional suffix such
// as "dev1". Equality and ordering look at number and suffix, never the text.
#pragma once

#include "Weft/Core/Export.h"

#include <Poco/Types.h>

#include <string>

namespace Weft
{
namespace Core
{

class WEFT_CORE_API ComponentVersion
{
public:
    explicit ComponentVersion(Poco::UInt32 number = 0, const std::string& suffix = std::string());
    ComponentVersion(Poco::UInt8 major, Poco::UInt8 minor, Poco::UInt8 patch,
                     const std::string& suffix = std::string());
    // Keeps text as given. Raises Poco::RangeException "Version out of range"
    // for a part above 255.
    ComponentVersion(const std::string& text);
    ComponentVersion(const char* text);

    static Poco::UInt32 versionToNumber(Poco::UInt8 major, Poco::UInt8 minor, Poco::UInt8 patch);
    static Poco::UInt8 extractMajor(Poco::UInt32 number);
    static Poco::UInt8 extractMinor(Poco::UInt32 number);
    static Poco::UInt8 extractPatch(Poco::UInt32 number);
    static Poco::UInt32 stripPatch(Poco::UInt32 number);
    static Poco::UInt32 parseVersion(const std::string& text);
    static std::string parseSuffix(const std::string& text);
    // The suffix follows the patch directly, without a separator.
    static std::string formatVersion(Poco::UInt8 major, Poco::UInt8 minor, Poco::UInt8 patch,
                                     const std::string& suffix);
    static std::string formatVersion(Poco::UInt32 number, const std::string& suffix);

    Poco::UInt32 toNumber() const { return _number; }
    const std::string& toString() const { return _text; }
    const std::string& getSuffix() const { return _suffix; }
    Poco::UInt8 getMajor() const { return extractMajor(_number); }
    Poco::UInt8 getMinor() const { return extractMinor(_number); }
    Poco::UInt8 getPatch() const { return extractPatch(_number); }
    bool isNull() const { return _number == 0 && _suffix.empty(); }

    bool isEqual(const ComponentVersion& other, bool ignoreSuffix = false) const;
    // A suffixed version orders before the plain one of the same number.
    bool isLower(const ComponentVersion& other, bool ignoreSuffix = false) const;

    bool operator==(const ComponentVersion& other) const { return isEqual(other, false); }
    bool operator!=(const ComponentVersion& other) const { return !(*this == other); }
    bool operator<(const ComponentVersion& other) const { return isLower(other, false); }

    ComponentVersion toStrippedPatch() const;
    ComponentVersion toStrippedSuffix() const;

private:
    Poco::UInt32 _number;
    std::string _suffix;
    std::string _text;
};

} // namespace Core
} // namespace Weft
