// Estimates three gyroscope gains from a recording that ends in the
// orientation it started in; the quality is the residual angle.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/GainSearchOutputs.h"
#include "Weft/Blocks/Calibration/GainSearchProperties.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterEstimateGyroGainWith2Pos : public Core::Filter
{
public:
    enum MIN_ALGOMODE
    {
        MultiCube,
        Amoeba
    };

    WEFT_BLOCK_TYPE(FilterEstimateGyroGainWith2Pos)
    explicit FilterEstimateGyroGainWith2Pos(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _time;
    GainSearchOutputs _outputs;
    Core::EnumEnumProperty<MIN_ALGOMODE, std::string> _mode;
    GainSearchProperties _search;
};

} // namespace Blocks
} // namespace Weft
