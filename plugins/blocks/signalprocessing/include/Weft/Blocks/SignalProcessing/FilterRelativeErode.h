// Cuts given percentages of the rows and columns off the edges of its input.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Blocks
{

class FilterRelativeErode : public Core::Filter
{
public:
    explicit FilterRelativeErode(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRelativeErode)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<double> _left;
    Core::RangeProperty<double> _right;
    Core::RangeProperty<double> _top;
    Core::RangeProperty<double> _bottom;
    Core::ValueProperty<bool> _forwardEmpty;
};

} // namespace Blocks
} // namespace Weft
