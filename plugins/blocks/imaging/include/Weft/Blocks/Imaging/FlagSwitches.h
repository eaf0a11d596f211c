// A row of on/off properties that add up to one OpenCV flag word: each true
// switch adds its value. The word is recomputed whenever a switch is set, on
// the setting thread while the flow is held, so a pass reads it as it is.
#pragma once

#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

class FlagSwitches
{
public:
    struct Flag
    {
        const char* name;
        int value;
        bool initial;
    };

    // The switches are made in the order given, in bag.
    FlagSwitches(Core::PropertyBag* bag, const std::vector<Flag>& flags);
    ~FlagSwitches();
    FlagSwitches(const FlagSwitches&) = delete;
    FlagSwitches& operator=(const FlagSwitches&) = delete;

    int word() const { return _word; }

private:
    void update();

    std::vector<std::unique_ptr<Core::ValueProperty<bool>>> _switches;
    std::vector<int> _values;
    int _word = 0;
};

// OpenCV's chessboard detection flags, with their defaults.
inline std::vector<FlagSwitches::Flag> detectionFlags(bool adaptiveThreshold, bool normalizeImage,
                                                      bool filterQuads)
{
    return {{"adaptiveThreshold", 1, adaptiveThreshold},
            {"normalizeImage", 2, normalizeImage},
            {"filterQuads", 4, filterQuads},
            {"fastCheck", 8, false}};
}

// OpenCV's camera calibration flags, all off.
inline std::vector<FlagSwitches::Flag> calibrationFlags()
{
    return {{"intrinsicGuess", 1, false},
            {"fixPrincipalPoint", 4, false},
            {"fixAspectRatio", 2, false},
            {"zeroTangentDist", 8, false},
            {"rationalModel", 16384, false}};
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft
