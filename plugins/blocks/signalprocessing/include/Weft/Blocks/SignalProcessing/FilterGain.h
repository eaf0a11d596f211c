// Multiplies every element of its input by the "Gain" property.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterGain : public Core::Filter
{
public:
    explicit FilterGain(const std::string& name);

    WEFT_BLOCK_TYPE(FilterGain)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::ValueProperty<double> _gain;
};

} // namespace Blocks
} // namespace Weft
