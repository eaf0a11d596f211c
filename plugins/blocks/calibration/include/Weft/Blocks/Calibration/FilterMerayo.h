// Collects single raw samples while "Calibrating" is on and calibrates the
// whole collection once when it goes off.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MerayoComputer.h"
#include "Weft/Blocks/Calibration/MerayoOutputs.h"
#include "Weft/Blocks/Calibration/MerayoSettings.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

#include <vector>

namespace Weft
{
namespace Blocks
{

class FilterMerayo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterMerayo)
    explicit FilterMerayo(const std::string& name);
    void processData() override;

private:
    MerayoOutputs _outputs;
    Core::InputPin<CvxMatrixXd> _input;
    Core::ValueProperty<bool> _calibrating;
    MerayoSettings _settings;
    MerayoComputer _computer;
    // x, y, z of each collected sample, in arrival order.
    std::vector<double> _samples;
    // What the code is while collecting; pushed with nothing, only the next
    // run's code reaches the output.
    int _pendingDiagnostic = 0;
};

} // namespace Blocks
} // namespace Weft
