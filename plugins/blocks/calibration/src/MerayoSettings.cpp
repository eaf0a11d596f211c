/*
 * Offers the calibration thresholds as properties and copies their current values into a
 * MerayoComputer on load(). Changes to the properties therefore reach a computer only with the
 * next load().
 */
#include "Weft/Blocks/Calibration/MerayoSettings.h"

#include "Weft/Blocks/PropertyRange.h"

#include <cmath>
#include <limits>

namespace Weft
{
namespace Blocks
{

namespace
{

// Its negative is the lowest finite double. With the thresholds at these two ends, no finite
// sample counts as saturated.
const double Largest = std::numeric_limits<double>::max();
const double DegreesToRadians = 4 * std::atan(1.0) / 180;

} // namespace

// Without withNestedCount the property does not exist, and load() passes 0, which makes the
// computer fit on all samples.
MerayoSettings::MerayoSettings(Core::PropertyBag& bag, bool withNestedCount)
    : _extraChecks("ExtraChecks", &bag),
      _nestedNbItems(withNestedCount
                         ? std::make_unique<Core::RangeProperty<int>>("NestedNbItems", &bag)
                         : nullptr),
      _meanNormTol("MeanNormTol", &bag), _stdNormTol("StdNormTol", &bag),
      _capAngle("CapAngle", &bag), _saturationMin("Saturation Min threshold", &bag),
      _saturationMax("Saturation Max threshold", &bag)
{
    _extraChecks.set(true);
    if (_nestedNbItems)
        setRange(*_nestedNbItems, 10, 10000, 1, 900);
    // The computer accepts mean norms from 2 - tolerance to tolerance, an interval that is empty
    // below 1.0.
    setRange(_meanNormTol, 1.0, 3.0, 0.01, 1.05);
    setRange(_stdNormTol, 0.001, 1.0, 0.001, 0.15);
    setRange(_capAngle, 0.0, 90.0, 0.1, 45.0);
    setRange(_saturationMin, -Largest, Largest, 0.1, -Largest);
    setRange(_saturationMax, -Largest, Largest, 0.1, Largest);
}

void MerayoSettings::load(MerayoComputer& computer) const
{
    computer.setExtraChecks(_extraChecks.get());
    computer.setNestedNbItems(_nestedNbItems ? _nestedNbItems->get() : 0);
    computer.setMeanNormTol(_meanNormTol.get());
    computer.setStdNormTol(_stdNormTol.get());
    // The property is in degrees, while setCapAngle() takes a cosine and needs radians: 45 becomes
    // about 0.785.
    computer.setCapAngle(_capAngle.get() * DegreesToRadians);
    computer.setSaturationThresholds(_saturationMax.get(), _saturationMin.get());
}

} // namespace Blocks
} // namespace Weft
