// 1.0 when the first element of "Input" is above ("High Level") or below
// ("Low Level") the threshold, else 0.0; equal gives 0.0 in both modes.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterThreshold : public Core::Filter
{
public:
    // "Mode" choices; the order is the flow file format.
    enum Mode
    {
        HighLevel,
        LowLevel
    };

    explicit FilterThreshold(const std::string& name);

    WEFT_BLOCK_TYPE(FilterThreshold)
    void processData() override;

private:
    Core::EnumProperty<std::string> _mode;
    Core::ValueProperty<double> _threshold;
    Core::InputPin<CvxMatrixXd> _input;
    Core::OutputPin<CvxMatrixXd> _output;
};

} // namespace Blocks
} // namespace Weft
