// Cuts given numbers of rows and columns off the edges of its input, keeping
// at least "MinRows" rows and "MinCols" columns where the input has them.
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

class FilterAbsoluteErode : public Core::Filter
{
public:
    explicit FilterAbsoluteErode(const std::string& name);

    WEFT_BLOCK_TYPE(FilterAbsoluteErode)
    void processData() override;

private:
    Core::OutputPin<CvxMatrixXd> _out;
    Core::InputPin<CvxMatrixXd> _in;
    Core::RangeProperty<int> _left;
    Core::RangeProperty<int> _right;
    Core::RangeProperty<int> _top;
    Core::RangeProperty<int> _bottom;
    Core::RangeProperty<int> _minRows;
    Core::RangeProperty<int> _minCols;
    Core::ValueProperty<bool> _forwardEmpty;
};

} // namespace Blocks
} // namespace Weft
