// Expresses every magnetometer row of a batch in the frame of its first row.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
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
    Core::InputPin<CvxMatrixXd> _mag;
    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _time;
    Core::OutputPin<CvxMatrixXd> _unrotated;
};

} // namespace Blocks
} // namespace Weft
