// Thins a batch of three-axis samples (one per row): keeps the first row and
// every later row that moved from the last kept one by more than the axis's
// distance on at least one axis.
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

class FilterRemoveStill : public Core::Filter
{
public:
    explicit FilterRemoveStill(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRemoveStill)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _signal;
    Core::OutputPin<CvxMatrixXd> _decimated;
    Core::RangeProperty<double> _distanceX;
    Core::RangeProperty<double> _distanceY;
    Core::RangeProperty<double> _distanceZ;
};

} // namespace Blocks
} // namespace Weft
