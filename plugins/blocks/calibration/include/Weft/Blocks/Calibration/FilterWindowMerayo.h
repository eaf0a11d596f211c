// Calibrates every matrix of raw samples (one per row) that arrives, each on
// its own and with every row fitted.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/MerayoComputer.h"
#include "Weft/Blocks/Calibration/MerayoOutputs.h"
#include "Weft/Blocks/Calibration/MerayoSettings.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterWindowMerayo : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterWindowMerayo)
    explicit FilterWindowMerayo(const std::string& name);
    void processData() override;

private:
    MerayoOutputs _outputs;
    Core::InputPin<CvxMatrixXd> _input;
    MerayoSettings _settings;
    MerayoComputer _computer;
};

} // namespace Blocks
} // namespace Weft
