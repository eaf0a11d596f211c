// Estimates three gyroscope gains from a whole recording, with gravity in
// the accelerometer rows as the reference.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/GainSearchOutputs.h"
#include "Weft/Blocks/Calibration/GainSearchProperties.h"
#include "Weft/Blocks/Calibration/RecordingInputs.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

class FilterEstimateGyroGainWithAcc : public Core::Filter
{
public:
    enum MIN_ALGOMODE
    {
        MultiCube,
        Amoeba
    };

    WEFT_BLOCK_TYPE(FilterEstimateGyroGainWithAcc)
    explicit FilterEstimateGyroGainWithAcc(const std::string& name);
    void processData() override;

private:
    RecordingInputs _inputs;
    GainSearchOutputs _outputs;
    Core::EnumEnumProperty<MIN_ALGOMODE, std::string> _mode;
    GainSearchProperties _search;
};

} // namespace Blocks
} // namespace Weft
