// Expresses every magnetometer row of a batch in the frame of its first row.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Calibration/RecordingInputs.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class FilterUnrotateMagnetometer : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterUnrotateMagnetometer)
    explicit FilterUnrotateMagnetometer(const std::string& name);
    void processData() override;

private:
    RecordingInputs _inputs;
    Core::OutputPin<CvxMatrixXd> _unrotated;
};

} // namespace Blocks
} // namespace Weft
