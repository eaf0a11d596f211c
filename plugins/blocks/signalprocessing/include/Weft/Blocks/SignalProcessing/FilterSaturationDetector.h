// Flags every element of "in" at or beyond a low or a high threshold, and
// every NaN: 1.0 saturated, 0.0 not, in the input's shape.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterSaturationDetector : public Core::Filter
{
public:
    explicit FilterSaturationDetector(const std::string& name);

    WEFT_BLOCK_TYPE(FilterSaturationDetector)
    void processData() override;

private:
    Core::RangeProperty<double> _low;
    Core::RangeProperty<double> _high;
    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _saturation;
};

} // namespace Blocks
} // namespace Weft
