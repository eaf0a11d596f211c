// Integrates a batch of gyroscope rows into one rotation matrix.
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

class FilterComputeFullRotationMatrix : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterComputeFullRotationMatrix)
    explicit FilterComputeFullRotationMatrix(const std::string& name);
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _gyro;
    Core::InputPin<CvxMatrixXd> _time;
    Core::OutputPin<CvxMatrixXd> _rotation;
};

} // namespace Blocks
} // namespace Weft
