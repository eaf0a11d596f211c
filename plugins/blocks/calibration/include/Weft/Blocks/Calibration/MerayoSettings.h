// The properties of the Merayo calibration blocks, made in the blocks' order,
// and the loading of a computer from them. The batch block adds the nested
// item count, which the windowed block does not have.
#pragma once

#include "Weft/Blocks/Calibration/MerayoComputer.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>

namespace Weft
{
namespace Blocks
{

class MerayoSettings
{
public:
    MerayoSettings(Core::PropertyBag& bag, bool withNestedCount);

    // Reads each property under its lock; without the nested item count,
    // every sample is fitted.
    void load(MerayoComputer& computer) const;

private:
    Core::ValueProperty<bool> _extraChecks;
    std::unique_ptr<Core::RangeProperty<int>> _nestedNbItems;
    Core::RangeProperty<double> _meanNormTol;
    Core::RangeProperty<double> _stdNormTol;
    Core::RangeProperty<double> _capAngle;
    Core::RangeProperty<double> _saturationMin;
    Core::RangeProperty<double> _saturationMax;
};

} // namespace Blocks
} // namespace Weft
