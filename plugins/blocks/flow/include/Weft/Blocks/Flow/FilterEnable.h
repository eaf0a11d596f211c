// Passes a value only in a pass where the enable input brings a value with
// an element other than zero.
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

class FilterEnable : public Core::Filter
{
public:
    explicit FilterEnable(const std::string& name);

    WEFT_BLOCK_TYPE(FilterEnable)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _enable;
    Core::OutputPin<CvxMatrixXd> _out;
};

} // namespace Blocks
} // namespace Weft
