// The search settings every gain or offset estimator shows after its "Mode",
// and the run of the search that mode names.
#pragma once

#include "Weft/Blocks/Calibration/GainSearch.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class GainSearchProperties
{
public:
    GainSearchProperties(Core::PropertyBag& bag, const std::string& resolutionName,
                         const MinimizerSettings& defaults);

    // Each value read under its own lock: a change made during a run takes
    // effect at the next one.
    MinimizerSettings read() const;

private:
    Core::ValueProperty<double> _minGain;
    Core::ValueProperty<double> _maxGain;
    Core::ValueProperty<double> _gainResolution;
    Core::ValueProperty<double> _stdResolution;
    Core::ValueProperty<int> _maxNbIteration;
};

// "MultiCube" (index 0) and "Amoeba", the default.
void addSearchModes(const Core::EnumProperty<std::string>& mode);

} // namespace Blocks
} // namespace Weft
