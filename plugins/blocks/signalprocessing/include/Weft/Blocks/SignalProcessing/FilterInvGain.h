// Divides every element of its input by the "invGain" property and stamps the
// result with the engine clock rather than the input's time.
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

class FilterInvGain : public Core::Filter
{
public:
    explicit FilterInvGain(const std::string& name);

    WEFT_BLOCK_TYPE(FilterInvGain)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _output;
    Core::ValueProperty<double> _invGain;
};

} // namespace Blocks
} // namespace Weft
