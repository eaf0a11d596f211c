#include "Weft/Core/ComponentVersion.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>

namespace Weft
{
namespace Core
{

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One digit run from pos; tells whether reading goes on to the next part
// (at least one digit, then a '.').
struct DigitRun
{
    std::string::size_type begin;
    std::string::size_type end;
    bool goesOn;
};

DigitRun scanDigits(const std::string& text, std::string::size_type pos)
{
    DigitRun run{pos, pos, false};
    while (run.end < text.size() && isDigit(text[run.end]))
        ++run.end;
    run.goesOn = run.end > run.begin && run.end < text.size() && text[run.end] == '.';
    return run;
}

Poco::UInt8 toComponent(const std::string& text, const DigitRun& run)
{
    if (run.end == run.begin)
        return 0;
    const unsigned value =
        Poco::NumberParser::parseUnsigned(text.substr(run.begin, run.end - run.begin));
    if (value > 255)
        throw Poco::RangeException("Version out of range");
    return static_cast<Poco::UInt8>(value);
}

// Scans up to three parts; returns the position after the numbers.
template <class OnPart> std::string::size_type scanParts(const std::string& text, OnPart onPart)
{
    std::string::size_type pos = 0;
    for (int part = 0; part < 3; ++part)
    {
        const DigitRun run = scanDigits(text, pos);
        onPart(part, run);
        pos = run.end;
        if (!run.goesOn || part == 2)
            break;
        ++pos; // over the '.'
    }
    return pos;
}

} // namespace

ComponentVersion::ComponentVersion(Poco::UInt32 number, const std::string& suffix)
    : _number(number), _suffix(suffix), _text(formatVersion(number, suffix))
{
}

ComponentVersion::ComponentVersion(Poco::UInt8 major, Poco::UInt8 minor, Poco::UInt8 patch,
                                   const std::string& suffix)
    : _number(versionToNumber(major, minor, patch)), _suffix(suffix),
      _text(formatVersion(_number, suffix))
{
}

ComponentVersion::ComponentVersion(const std::string& text)
    : _number(parseVersion(text)), _suffix(parseSuffix(text)), _text(text)
{
}

ComponentVersion::ComponentVersion(const char* text) : ComponentVersion(std::string(text)) {}

Poco::UInt32 ComponentVersion::versionToNumber(Poco::UInt8 major, Poco::UInt8 minor,
                                               Poco::UInt8 patch)
{
    return (Poco::UInt32(major) << 16) | (Poco::UInt32(minor) << 8) | Poco::UInt32(patch);
}

Poco::UInt8 ComponentVersion::extractMajor(Poco::UInt32 number)
{
    return static_cast<Poco::UInt8>((number >> 16) & 0xFF);
}

Poco::UInt8 ComponentVersion::extractMinor(Poco::UInt32 number)
{
    return static_cast<Poco::UInt8>((number >> 8) & 0xFF);
}

Poco::UInt8 ComponentVersion::extractPatch(Poco::UInt32 number)
{
    return static_cast<Poco::UInt8>(number & 0xFF);
}

Poco::UInt32 ComponentVersion::stripPatch(Poco::UInt32 number)
{
    return number & 0xFFFF00;
}

Poco::UInt32 ComponentVersion::parseVersion(const std::string& text)
{
    Poco::UInt8 parts[3] = {0, 0, 0};
    scanParts(text, [&](int part, const DigitRun& run) { parts[part] = toComponent(text, run); });
    return versionToNumber(parts[0], parts[1], parts[2]);
}

std::string ComponentVersion::parseSuffix(const std::string& text)
{
    std::string::size_type pos = scanParts(text, [](int, const DigitRun&) {});
    if (pos >= text.size())
        return std::string();
    const char c = text[pos];
    if (c == ' ' || c == '+' || c == '-' || c == '.')
        ++pos;
    return text.substr(pos);
}

std::string ComponentVersion::formatVersion(Poco::UInt8 major, Poco::UInt8 minor, Poco::UInt8 patch,
                                            const std::string& suffix)
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch) +
           suffix;
}

std::string ComponentVersion::formatVersion(Poco::UInt32 number, const std::string& suffix)
{
    return formatVersion(extractMajor(number), extractMinor(number), extractPatch(number), suffix);
}

bool ComponentVersion::isEqual(const ComponentVersion& other, bool ignoreSuffix) const
{
    if (_number != other._number)
        return false;
    return ignoreSuffix || _suffix == other._suffix;
}

bool ComponentVersion::isLower(const ComponentVersion& other, bool ignoreSuffix) const
{
    if (_number != other._number)
        return _number < other._number;
    if (ignoreSuffix || _suffix.empty())
        return false;
    if (other._suffix.empty())
        return true;
    return _suffix < other._suffix;
}

ComponentVersion ComponentVersion::toStrippedPatch() const
{
    return ComponentVersion(stripPatch(_number), std::string());
}

ComponentVersion ComponentVersion::toStrippedSuffix() const
{
    return ComponentVersion(_number, std::string());
}

} // namespace Core
} // namespace Weft
