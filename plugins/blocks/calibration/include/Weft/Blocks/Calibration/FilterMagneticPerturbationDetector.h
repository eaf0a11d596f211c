// Reports per magnetometer sample whether the field norm is stable: 0
// stable, 1 a new band was estimated, 2 warm-up or samples not spread.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MagneticPerturbation.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterMagneticPerturbationDetector : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMagneticPerturbationDetector)
    explicit FilterMagneticPerturbationDetector(const std::string& name);
    void processData() override;

private:
    // Runs under the disabler lock, never beside a pass. The threshold is
    // read only here.
    void onSettingsChanged();

    Core::InputPin<CvxMatrixXd> _input;
    // Never pushed; there to be linked.
    Core::OutputPin<CvxMatrixXd> _determinant;
    Core::OutputPin<CvxMatrixXd> _status;
    Core::ValueProperty<double> _noise;
    Core::ValueProperty<double> _determinantThreshold;
    Core::CommandProperty _clear;
    MagneticPerturbationState _state;
};

} // namespace Blocks
} // namespace Weft
