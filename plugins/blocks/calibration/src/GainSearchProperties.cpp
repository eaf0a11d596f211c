/*
 * Exposes the five search settings as properties of a bag, filled with the caller's defaults, and
 * gathers their current values into a MinimizerSettings. read() does not check them;
 * GainSearchOutputs::run() does that before a search.
 */
#include "Weft/Blocks/Calibration/GainSearchProperties.h"

namespace Weft
{
namespace Blocks
{

// The name of the property behind stdResolution is left to the caller; the other four are fixed.
GainSearchProperties::GainSearchProperties(Core::PropertyBag& bag,
                                           const std::string& resolutionName,
                                           const MinimizerSettings& defaults)
    : _minGain("minGain", &bag), _maxGain("maxGain", &bag), _gainResolution("gainResolution", &bag),
      _stdResolution(resolutionName, &bag), _maxNbIteration("maxNbIteration", &bag)
{
    _minGain.set(defaults.minGain);
    _maxGain.set(defaults.maxGain);
    _gainResolution.set(defaults.gainResolution);
    _stdResolution.set(defaults.stdResolution);
    _maxNbIteration.set(defaults.maxNbIteration);
}

MinimizerSettings GainSearchProperties::read() const
{
    MinimizerSettings settings;
    settings.minGain = _minGain.get();
    settings.maxGain = _maxGain.get();
    settings.gainResolution = _gainResolution.get();
    settings.stdResolution = _stdResolution.get();
    settings.maxNbIteration = _maxNbIteration.get();
    return settings;
}

// The order matters wherever the index is handed to GainSearchOutputs::run(), which takes 0 for
// the grid and anything else for the simplex.
void addSearchModes(const Core::EnumProperty<std::string>& mode)
{
    mode.addChoice("MultiCube");
    mode.addChoice("Amoeba");
    mode.set(1);
}

} // namespace Blocks
} // namespace Weft
